/*
 * Runs breakLines over Chinese and English texts with a measuring function simple enough to count
 * widths by hand, and compares the result, its lines joined by newlines, with the expected text.
 */
#include "engine/render/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>

namespace ng {

namespace {

// Every character ten pixels wide, whatever its script.
float tenEach(const std::string& line) {
    float width = 0;
    for (unsigned char c : line) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing, so a three-byte
        // Chinese character is ten pixels wide like a Latin letter.
        width += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
    }
    return width;
}

TEST(LineBreaks, LinesFitAndNoLineStartsWithClosingOrEndsWithOpeningPunctuation) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        const char* lines;
    };
    // In the comma case 140 pixels hold fourteen characters, up to 域; the comma would start the
    // next line, so 域 goes down with it and thirteen stay.
    const Case cases[] = {
        {"a short text stays whole", "范围巨大。", 100, "范围巨大。"},
        {"characters break anywhere", "一二三四五六", 40, "一二三四\n五六"},
        {"a comma takes the character before it down", "技能：呼唤火箭雨轰炸目标区域，范围巨大。",
         140, "技能：呼唤火箭雨轰炸目标区\n域，范围巨大。"},
        {"a full stop never stands alone", "召唤一只装备当前武器的蛋加入战斗。", 160,
         "召唤一只装备当前武器的蛋加入战\n斗。"},
        {"two closing marks go down with one character", "一二三四。」", 40, "一二三\n四。」"},
        {"an opening bracket goes down with what it opens", "通关第一章节（前12关）后开放", 70,
         "通关第一章节\n（前12关）后\n开放"},
        {"words break at spaces, which the break swallows", "ab cd efg", 50, "ab cd\nefg"},
        {"a word longer than the line stands alone", "abcdefgh ij", 50, "abcdefgh\nij"},
        {"the text's own newlines stay", "一二\n三四五六七", 30, "一二\n三四五\n六七"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(breakLines(c.text, c.width, tenEach), c.lines);
    }
}

}  // namespace

}  // namespace ng
