/*
 * Converts text between code pages through the engine's converter, replacing the caller's string
 * only once the conversion has succeeded.
 */
#include "game/foundation/C_font.h"

#include "engine/text/TextConverter.h"

namespace nestguard {

int C_font::toutf(std::string& text, const char* from, const char* to) {
    auto converted = ng::TextConverter::convert(text, from, to);
    if (!converted) {
        return -1;
    }
    // Without a zero byte, find returns npos and substr keeps the whole text.
    text = converted->substr(0, converted->find('\0'));
    return 0;
}

int C_font::gbktoutf(std::string& text) {
    return toutf(text, "gbk", "utf-8");
}

}  // namespace nestguard
