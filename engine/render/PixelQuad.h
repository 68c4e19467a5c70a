#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace ng {

// Whole output pixels: columns [left, right) and rows [top, bottom), rows counted down as an
// output stores them.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    // The part inside `other` (empty when they do not meet).
    PixelBox intersection(const PixelBox& other) const;
    bool contains(const PixelBox& other) const;
    bool operator==(const PixelBox&) const = default;
};

// The least and the greatest x and y of four points.
struct Extent {
    Vec2 low;
    Vec2 high;
    static Extent of(const Vec2 points[4]);
};

// A textured quad as it lands on an output: for the picture's bottom-left, bottom-right,
// top-right and top-left corners (Renderer::drawQuad's order), the output point in pixels
// (rows counted down) and the texture point it shows in texels (origin top left).
struct PixelQuad {
    Vec2 corners[4];
    Vec2 texels[4];

    // The corners of `source` (texels) spread over `corners`, as Renderer::drawQuad pairs them.
    static PixelQuad of(const Rect& source, const Vec2 corners[4]);

    // Edges along the pixel rows and columns, the picture upright or mirrored (not turned).
    bool isAxisAligned() const;
    // Of an axis-aligned quad: the picture's left edge lies right of its right edge on the
    // output / its top edge lies below its bottom edge.
    bool isMirroredX() const;
    bool isMirroredY() const;

    // Of an axis-aligned quad: the pixels it covers, every edge rounded to the nearest pixel
    // boundary, so that quads sharing an edge meet on one boundary with no gap or overlap.
    PixelBox snapped() const;
    // The texels it shows, edges rounded to whole texels.
    PixelBox texelBox() const;

    // Output pixels covered.
    float area() const;
    // The most texels that one side of the quad runs across, along either texture axis.
    float texelSpan() const;
    // The part [s0, s1] x [t0, t1] of the quad: s runs from its bottom-left corner to its
    // bottom-right one, t from its bottom to its top (quads are parallelograms, so this is
    // exact).
    PixelQuad part(float s0, float s1, float t0, float t1) const;
};

}  // namespace ng
