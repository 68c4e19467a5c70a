#include "engine/text/TextConverter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace nestguard {

using ng::TextConverter;

namespace {

// "微软雅黑" and "金币不足" in GBK.
const std::string kFontGbk = "\xce\xa2\xc8\xed\xd1\xc5\xba\xda";
const std::string kFontUtf8 = "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91";
const std::string kGoldGbk = "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3";
const std::string kGoldUtf8 = "\xe9\x87\x91\xe5\xb8\x81\xe4\xb8\x8d\xe8\xb6\xb3";

struct GbkCase {
    std::string gbk, utf8;
};
const GbkCase kGbkCases[] = {
    {kFontGbk, kFontUtf8},
    {kGoldGbk, kGoldUtf8},
    {"Level 5: " + kGoldGbk + "!", "Level 5: " + kGoldUtf8 + "!"},
    {"", ""},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
};

// The direction the game needs at run time, on every platform (the browser build runs this
// test too).
TEST(TextConverterTest, GbkToUtf8) {
    for (const GbkCase& c : kGbkCases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(TextConverter::convert(c.gbk, "gbk", "utf-8"), c.utf8);
    }
}

// Only the tools and the tests write GBK; the browser's C library cannot.
TEST(TextConverterTest, Utf8ToGbk) {
    for (const GbkCase& c : kGbkCases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(TextConverter::utf8ToGbk(c.utf8), c.gbk);
    }
}

// Every text of the game's GBK tables can be shown: each table converts whole.
TEST(TextConverterTest, TheGameTablesConvertWhole) {
    for (const char* table : {"monster.xml", "equipment.xml", "discount.xml", "equipDrops.xml"}) {
        SCOPED_TRACE(table);
        std::ifstream in(std::string(NG_SOURCE_DIR) + "/assets/" + table, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty());
        std::optional<std::string> utf8 = TextConverter::convert(bytes.str(), "gbk", "utf-8");
        ASSERT_TRUE(utf8.has_value());
        EXPECT_GE(utf8->size(), bytes.str().size());
    }
}

TEST(TextConverterTest, BrokenInputAndUnknownCodePagesFail) {
    EXPECT_EQ(TextConverter::convert("\x81", "gbk", "utf-8"), std::nullopt) << "cut off";
    EXPECT_EQ(TextConverter::convert("ok\xff\xff", "gbk", "utf-8"), std::nullopt);
    EXPECT_EQ(TextConverter::convert("\xe9\x87", "utf-8", "gbk"), std::nullopt);
    EXPECT_EQ(TextConverter::convert("\xf0\x9f\x98\x80", "utf-8", "gbk"), std::nullopt)
        << "a character GBK cannot hold";
    EXPECT_EQ(TextConverter::convert("abc", "no-such-code-page", "utf-8"), std::nullopt);
    EXPECT_EQ(TextConverter::convert("abc", "gbk", "no-such-code-page"), std::nullopt);
    EXPECT_EQ(TextConverter::convert("abc", nullptr, "utf-8"), std::nullopt);
    EXPECT_EQ(TextConverter::utf8ToGbk("\xff"), "");
}

TEST(TextConverterTest, OutputLongerThanFourBytesPerInputByteIsKept) {
    // One ASCII byte becomes four in UTF-32, plus a four-byte byte-order mark.
    const std::string in(100, 'x');
    auto out = TextConverter::convert(in, "utf-8", "utf-32");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), 4 + 4 * in.size());
    EXPECT_EQ(TextConverter::convert(*out, "utf-32", "utf-8"), in);
}

}  // namespace

}  // namespace nestguard
