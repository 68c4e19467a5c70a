#pragma once

#include <cstdint>

namespace ng {

// An opaque colour, one byte per channel; white leaves a picture as drawn.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B&) const = default;

    // Channel-wise product, as tints cascade from parent to child.
    constexpr Color3B modulate(Color3B o) const {
        return {static_cast<std::uint8_t>(r * o.r / 255), static_cast<std::uint8_t>(g * o.g / 255),
                static_cast<std::uint8_t>(b * o.b / 255)};
    }

    static const Color3B kWhite;
    static const Color3B kBlack;
    static const Color3B kRed;
    static const Color3B kGreen;
    static const Color3B kYellow;
};

inline constexpr Color3B Color3B::kWhite{255, 255, 255};
inline constexpr Color3B Color3B::kBlack{0, 0, 0};
inline constexpr Color3B Color3B::kRed{255, 0, 0};
inline constexpr Color3B Color3B::kGreen{0, 255, 0};
inline constexpr Color3B Color3B::kYellow{255, 255, 0};

}  // namespace ng
