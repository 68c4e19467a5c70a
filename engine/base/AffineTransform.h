/*
 * A 2D affine map held in six floats; its operations return new values and leave their operands
 * unchanged.
 */
#pragma once

#include "engine/base/Vec2.h"

namespace ng {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `inner` first and then this one.
    constexpr AffineTransform concat(const AffineTransform& inner) const {
        // Order matters: translation(10, 0).concat(scaling(2, 2)) takes x = 3 to 3 * 2 + 10 = 16,
        // while the reverse gives (3 + 10) * 2 = 26.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as scaling(0, 1), has no inverse; the identity is
        // returned instead of dividing by zero.
        if (det == 0) {
            return {};
        }
        float inv = 1 / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

}  // namespace ng
