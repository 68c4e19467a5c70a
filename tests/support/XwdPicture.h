#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nestguard {

// A window's pixels as the X server's `xwd` dumps them (true colour, 24 or 32 bits a pixel),
// for tests that look at what a window shows rather than at what the program drew.
struct XwdPicture {
    int width = 0;
    int height = 0;
    // 0xRRGGBB, row by row from the top.
    std::vector<std::uint32_t> pixels;

    // Nullopt when `bytes` is not such a dump (too short, another format).
    static std::optional<XwdPicture> parse(const std::string& bytes);

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace nestguard
