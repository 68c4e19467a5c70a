#pragma once

#include <string>

namespace nestguard {

// Conversion of the game's GBK texts (its own messages and the tables' names) for display.
class C_font {
public:
    // Converts `text` in place from code page `from` to `to`. 0 on success; -1 on failure,
    // leaving `text` as it was. The result ends at its first zero byte, like the C string it
    // is handed on as.
    static int toutf(std::string& text, const char* from, const char* to);
    // toutf(text, "gbk", "utf-8").
    static int gbktoutf(std::string& text);
};

}  // namespace nestguard
