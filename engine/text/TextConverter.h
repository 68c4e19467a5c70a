#pragma once

#include <optional>
#include <string>

namespace ng {

// Character-set conversion through the C library's iconv.
class TextConverter {
public:
    // `in` converted from code page `from` to code page `to` (iconv names: "gbk", "utf-8",
    // ...); nullopt when either code page is unknown or `in` is not valid in `from` (a broken
    // or cut-off sequence, or a character `to` cannot hold).
    static std::optional<std::string> convert(const std::string& in, const char* from,
                                              const char* to);
    // UTF-8 text as GBK bytes; "" when it cannot be converted. For tools and tests that write
    // the game's GBK data.
    static std::string utf8ToGbk(const std::string& utf8);
};

}  // namespace ng
