/*
 * Checks the in-place conversion of text to UTF-8, which returns 0 on success and -1 on failure.
 */
#include "game/foundation/C_font.h"

#include <gtest/gtest.h>

#include "game/foundation/GbkMessages.h"

namespace nestguard {

namespace {

TEST(C_font, ConvertsTheProgramsGbkMessagesToUtf8) {
    std::string text = GbkMessages::kMaxLevel;
    EXPECT_EQ(C_font::gbktoutf(text), 0);
    EXPECT_EQ(text, "已满级");

    // The %d has to come through unchanged, since the text is a format string.
    std::string withFormat = GbkMessages::kGotGold;
    EXPECT_EQ(C_font::gbktoutf(withFormat), 0);
    EXPECT_EQ(withFormat, "恭喜你获得：%d金币！");
}

TEST(C_font, EmptyTextConvertsToEmptyText) {
    std::string text;
    EXPECT_EQ(C_font::gbktoutf(text), 0);
    EXPECT_EQ(text, "");
}

TEST(C_font, AFailedConversionLeavesTheTextAsItWas) {
    // The byte 0xFF cannot start a GBK character, so conversion fails after a valid beginning; no
    // partial result may replace the text.
    std::string broken = "ok\xff\xff";
    EXPECT_EQ(C_font::gbktoutf(broken), -1);
    EXPECT_EQ(broken, "ok\xff\xff");

    std::string text = "abc";
    EXPECT_EQ(C_font::toutf(text, "no-such-code-page", "utf-8"), -1);
    EXPECT_EQ(text, "abc");
}

TEST(C_font, TheResultEndsAtItsFirstZeroByte) {
    // The length is given because the constructor would otherwise stop at the zero byte itself.
    std::string text("ab\0cd", 5);
    EXPECT_EQ(C_font::gbktoutf(text), 0);
    EXPECT_EQ(text, "ab");
}

}  // namespace

}  // namespace nestguard
