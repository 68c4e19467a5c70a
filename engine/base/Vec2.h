#pragma once

#include <cmath>

namespace ng {

// A point or vector in design points (origin bottom left, y up).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        float len = length();
        return len > 0 ? *this / len : Vec2{};
    }
    // Angle from the positive x axis in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    // Rotated counter-clockwise about `pivot` by `radians`.
    Vec2 rotateByAngle(Vec2 pivot, float radians) const {
        Vec2 d = *this - pivot;
        float c = std::cos(radians);
        float s = std::sin(radians);
        return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }

    static const Vec2 kZero;
};

inline constexpr Vec2 Vec2::kZero{0, 0};

}  // namespace ng
