/*
 * Cuts textured rectangles and hands them to the renderer as four world-space corners. Both cuts
 * work in fractions from 0 to 1: `clippedToTexture` finds which fractions of the source lie inside
 * the texture, turns them into box fractions and passes these to `part`, which turns them back and
 * cuts source and box together. Flips stay as flags through the cutting and take effect on the
 * corners in `draw`.
 */
#include "engine/render/TexturedQuad.h"

#include <algorithm>
#include <utility>

#include "engine/render/Renderer.h"

namespace ng {

namespace {

// [lo, hi] of a unit interval, mirrored when `flipped`.
std::pair<float, float> mirrored(float lo, float hi, bool flipped) {
    // Flipped, [0.2, 0.5] becomes [0.5, 0.8], still in ascending order. Mirroring twice gives the
    // first interval back, which lets `part` undo what `clippedToTexture` did.
    return flipped ? std::pair{1 - hi, 1 - lo} : std::pair{lo, hi};
}

// Fractions count from the rectangle's own origin, so this serves the y-down source and the y-up
// box alike.
Rect cut(const Rect& r, float x0, float x1, float y0, float y1) {
    return {r.origin.x + r.size.width * x0, r.origin.y + r.size.height * y0,
            r.size.width * (x1 - x0), r.size.height * (y1 - y0)};
}

}  // namespace

TexturedQuad TexturedQuad::part(float x0, float x1, float y0, float y1) const {
    auto [sx0, sx1] = mirrored(x0, x1, flippedX);
    // The source's rows run top down while the box's y runs up, so an unflipped quad mirrors
    // its y fractions.
    auto [sy0, sy1] = mirrored(y0, y1, !flippedY);
    return {cut(source, sx0, sx1, sy0, sy1), cut(box, x0, x1, y0, y1), flippedX, flippedY};
}

TexturedQuad TexturedQuad::clippedToTexture(int width, int height) const {
    // Guards the divisions below. The empty box makes `draw` skip the quad.
    if (source.size.width <= 0 || source.size.height <= 0) {
        return {source, {box.origin, Size{}}, flippedX, flippedY};
    }
    // A source wholly outside has both edges clamped to the same value, which ends as a box of
    // zero width or height.
    float left = std::clamp(source.getMinX(), 0.0f, static_cast<float>(width));
    float right = std::clamp(source.getMaxX(), 0.0f, static_cast<float>(width));
    float top = std::clamp(source.getMinY(), 0.0f, static_cast<float>(height));
    float bottom = std::clamp(source.getMaxY(), 0.0f, static_cast<float>(height));
    if (left == source.getMinX() && right == source.getMaxX() && top == source.getMinY() &&
        bottom == source.getMaxY()) {
        return *this;
    }
    // Source fractions, then the box fractions they show.
    float u0 = (left - source.getMinX()) / source.size.width;
    // For example, source x from 90 to 110 in a texture 100 wide gives fractions 0 to 0.5: the
    // left half of the box, or its right half when flipped.
    float u1 = (right - source.getMinX()) / source.size.width;
    float v0 = (top - source.getMinY()) / source.size.height;
    float v1 = (bottom - source.getMinY()) / source.size.height;
    auto [x0, x1] = mirrored(u0, u1, flippedX);
    auto [y0, y1] = mirrored(v0, v1, !flippedY);
    return part(x0, x1, y0, y1);
}

void TexturedQuad::draw(Renderer& renderer, const Texture& texture, const AffineTransform& toWorld,
                        Color4B tint) const {
    if (isEmpty() || tint.a == 0) {
        return;
    }
    Vec2 bl = toWorld.apply({box.getMinX(), box.getMinY()});
    Vec2 br = toWorld.apply({box.getMaxX(), box.getMinY()});
    Vec2 tr = toWorld.apply({box.getMaxX(), box.getMaxY()});
    Vec2 tl = toWorld.apply({box.getMinX(), box.getMaxY()});
    // The source rectangle is left as it is and the corners trade places instead, so the picture
    // turns over within the same box. With both flips set, the two swaps add up to a half turn.
    if (flippedX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flippedY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    const Vec2 corners[4] = {bl, br, tr, tl};
    renderer.drawQuad(texture, source, corners, tint);
}

}  // namespace ng
