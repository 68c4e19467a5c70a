/*
 * Decodes an X window dump held in memory into one 0xRRGGBB value per pixel, row by row. The
 * header is read first and checked against the size of the data, so no pixel is read until all the
 * rows are known to be there. Each pixel is then put together in the dump's byte order and split
 * by its colour masks.
 */
#include "support/XwdPicture.h"

namespace nestguard {

namespace {

// The dump's header: 25 big-endian 32-bit fields, then the window's name, then the colour map.
constexpr std::size_t kHeaderFields = 25;
// Positions in the header counted in 32-bit fields, not bytes: kWidth is field 4, at byte 16.
enum Field {
    kHeaderSize = 0,
    kPixmapFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::size_t kColourEntrySize = 12;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        // Going through unsigned char keeps a byte such as 0xFF from being sign-extended over the
        // higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The channel of `pixel` under `mask`, as 0-255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask has no set bit, so the search below would never find one.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return ((pixel & mask) >> shift) & 0xFF;
}

}  // namespace

std::optional<XwdPicture> XwdPicture::parse(const std::string& bytes) {
    if (bytes.size() < kHeaderFields * 4) {
        return std::nullopt;
    }
    std::uint32_t header[kHeaderFields];
    for (std::size_t i = 0; i < kHeaderFields; ++i) {
        header[i] = bigEndian(bytes, i * 4);
    }
    std::uint32_t bits = header[kBitsPerPixel];
    if (header[kPixmapFormat] != kZPixmap || (bits != 24 && bits != 32) || header[kWidth] == 0 ||
        header[kWidth] > 16384 || header[kHeight] > 16384) {
        return std::nullopt;
    }
    // The header size counts the window's name too; the colour map follows with 12 bytes an entry.
    // A header of 107 bytes and 256 colours put the pixels at 107 + 3072 = 3179.
    std::size_t start = header[kHeaderSize] + header[kColours] * kColourEntrySize;
    std::size_t perLine = header[kBytesPerLine];
    std::size_t bytesPerPixel = bits / 8;
    XwdPicture picture;
    picture.width = static_cast<int>(header[kWidth]);
    picture.height = static_cast<int>(header[kHeight]);
    // Rows may be padded: 5 pixels of 3 bytes take 15 bytes but may fill 16, so rows are stepped
    // by perLine, not by width.
    if (perLine < picture.width * bytesPerPixel ||
        bytes.size() < start + perLine * static_cast<std::size_t>(picture.height)) {
        return std::nullopt;
    }
    bool leastFirst = header[kByteOrder] == 0;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::size_t at = start + y * perLine + x * bytesPerPixel;
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < bytesPerPixel; ++b) {
                auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b]));
                // With the least byte first, 33 22 11 00 becomes 0x00112233; with the most first,
                // the three bytes 11 22 33 become 0x112233.
                value |= leastFirst ? byte << (8 * b) : byte << (8 * (bytesPerPixel - 1 - b));
            }
            picture.pixels.push_back(channel(value, header[kRedMask]) << 16 |
                                     channel(value, header[kGreenMask]) << 8 |
                                     channel(value, header[kBlueMask]));
        }
    }
    return picture;
}

}  // namespace nestguard
