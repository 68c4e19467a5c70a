/*
 * Does the geometry of a textured quad: four output corners paired one to one with four texel
 * corners. Both arrays run bottom left, bottom right, top right, top left, and the methods rely on
 * that order. Rows count downwards, so the bottom corners of an upright quad have the larger y.
 */
#include "engine/render/PixelQuad.h"

#include <algorithm>
#include <cmath>

namespace ng {

namespace {

enum Corner { kBottomLeft, kBottomRight, kTopRight, kTopLeft };

// Transforms in floats leave an unturned quad's corners this far off its rows and columns.
constexpr float kAlignment = 0.01f;

bool same(float a, float b) {
    // 100.004 and 100 count as equal, 100.02 and 100 do not.
    return std::fabs(a - b) <= kAlignment;
}

int rounded(float v) {
    // Halves round away from zero, 2.5 to 3; quads that share an edge coordinate round it to the
    // same pixel.
    return static_cast<int>(std::lround(v));
}

// The box of four points, edges rounded to whole pixels.
PixelBox roundedBox(const Vec2 points[4]) {
    Extent extent = Extent::of(points);
    // The lowest y becomes the top edge. A quad from 0.2 to 0.4 rounds to zero width.
    return {rounded(extent.low.x), rounded(extent.low.y), rounded(extent.high.x),
            rounded(extent.high.y)};
}

}  // namespace

Extent Extent::of(const Vec2 points[4]) {
    // Starting from a point, not from zero, keeps the origin out of the extent.
    Extent extent{points[0], points[0]};
    for (int i = 1; i < 4; ++i) {
        extent.low = {std::min(extent.low.x, points[i].x), std::min(extent.low.y, points[i].y)};
        extent.high = {std::max(extent.high.x, points[i].x), std::max(extent.high.y, points[i].y)};
    }
    return extent;
}

PixelBox PixelBox::intersection(const PixelBox& other) const {
    PixelBox both{std::max(left, other.left), std::max(top, other.top),
                  std::min(right, other.right), std::min(bottom, other.bottom)};
    // Boxes that lie apart would give crossed edges, so a default box is returned instead.
    return both.isEmpty() ? PixelBox{} : both;
}

bool PixelBox::contains(const PixelBox& other) const {
    // Shared edges count as inside, so a box contains itself.
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
}

PixelQuad PixelQuad::of(const Rect& source, const Vec2 corners[4]) {
    return {{corners[0], corners[1], corners[2], corners[3]},
            {{source.getMinX(), source.getMaxY()},
             {source.getMaxX(), source.getMaxY()},
             {source.getMaxX(), source.getMinY()},
             {source.getMinX(), source.getMinY()}}};
}

bool PixelQuad::isAxisAligned() const {
    // Mirrored quads and half turns pass as well; a quarter turn fails, as its bottom corners lie
    // on different rows.
    const Vec2* c = corners;
    return same(c[kBottomLeft].y, c[kBottomRight].y) && same(c[kTopLeft].y, c[kTopRight].y) &&
           same(c[kBottomLeft].x, c[kTopLeft].x) && same(c[kBottomRight].x, c[kTopRight].x);
}

bool PixelQuad::isMirroredX() const {
    return corners[kBottomRight].x < corners[kBottomLeft].x;
}

bool PixelQuad::isMirroredY() const {
    return corners[kTopLeft].y > corners[kBottomLeft].y;
}

PixelBox PixelQuad::snapped() const {
    return roundedBox(corners);
}

PixelBox PixelQuad::texelBox() const {
    return roundedBox(texels);
}

float PixelQuad::area() const {
    // The cross product of two sides, its sign dropped because mirroring flips it; the top right
    // corner is not read.
    return std::fabs((corners[kBottomRight] - corners[kBottomLeft])
                         .cross(corners[kTopLeft] - corners[kBottomLeft]));
}

float PixelQuad::texelSpan() const {
    Vec2 across = texels[kBottomRight] - texels[kBottomLeft];
    Vec2 up = texels[kTopLeft] - texels[kBottomLeft];
    // A 32 by 16 source gives across (32, 0) and up (0, -16), hence 32.
    return std::max(std::fabs(across.x) + std::fabs(up.x), std::fabs(across.y) + std::fabs(up.y));
}

PixelQuad PixelQuad::part(float s0, float s1, float t0, float t1) const {
    auto at = [](const Vec2 v[4], float s, float t) {
        // `s` runs from left to right and `t` from bottom to top, both 0 to 1 over the whole quad.
        // Corners and texels use the same fractions, so part(0, 0.5, 0, 1) is the left half with
        // the left half of its texels.
        return v[kBottomLeft] + (v[kBottomRight] - v[kBottomLeft]) * s +
               (v[kTopLeft] - v[kBottomLeft]) * t;
    };
    return {{at(corners, s0, t0), at(corners, s1, t0), at(corners, s1, t1), at(corners, s0, t1)},
            {at(texels, s0, t0), at(texels, s1, t0), at(texels, s1, t1), at(texels, s0, t1)}};
}

}  // namespace ng
