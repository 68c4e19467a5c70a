/*
 * Checks how a bitmap font is read from JSON and how text is split into the characters looked up
 * in it. `load` takes a font by its asset name and `parse` takes JSON already in memory. Problems
 * are reported on stderr, so the tests capture it around such calls, either to check the message
 * or to keep expected noise out of the output. A faulty glyph entry still leaves a usable font,
 * while a document without a proper picture name or glyph table gives null.
 */
#include "engine/render/BitmapFont.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include "engine/render/Texture.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::BitmapFont;

namespace {

TEST(BitmapFont, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        const char* text;
        std::vector<char32_t> expected;
    };
    // A broken byte costs one U+FFFD and decoding resumes at the next byte. E4 needs two more
    // bytes: followed by BD alone, both become U+FFFD; followed by "ab", only E4 does and the
    // letters survive. The literals are split because a hex escape would otherwise take in the
    // next letter, reading "\xFFb" as one number.
    const Case cases[] = {
        {"", {}},
        {"x+1", {U'x', U'+', U'1'}},
        {"金币", {U'金', U'币'}},
        {"\xF0\x9F\x8E\x88", {U'\U0001F388'}},
        {"a\xFF"
         "b",
         {U'a', 0xFFFD, U'b'}},
        {"\xE4\xBD", {0xFFFD, 0xFFFD}},  // cut short
        {"\xE4"
         "ab",
         {0xFFFD, U'a', U'b'}},  // continuation missing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitmapFont::decodeUtf8(c.text), c.expected) << c.text;
    }
}

TEST(BitmapFont, ReadsGlyphsWithDefaultsAndFindsThePictureBesideTheFile) {
    ScratchFolder folder{ScratchFolder::kAssets};
    folder.picture("fonts/num.png", 64, 32, rendertest::kWhite);
    folder.write("fonts/num.font.json", R"({
        "picture": "num.png",
        "glyphs": {
            "0": {"rect": [0, 0, 20, 28], "offset": [1, 2], "advance": 22},
            "x": {"rect": [20, 4, 18, 20]},
            "金": {"rect": [40, 0, 24, 30]},
            "ab": {"rect": [0, 0, 1, 1]},
            "-": 5
        }
    })");
    testing::internal::CaptureStderr();
    // The JSON gives the picture as plain num.png, so it has to be looked up in fonts/, the folder
    // of the JSON file.
    auto font = BitmapFont::load("fonts/num.font.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getTexture(), nullptr);
    EXPECT_EQ(font->getTexture()->getPixelsWide(), 64);

    const BitmapFont::Glyph* zero = font->glyph(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->source, (ng::Rect{0, 0, 20, 28}));
    EXPECT_EQ(zero->offset, (ng::Vec2{1, 2}));
    EXPECT_EQ(zero->advance, 22);
    const BitmapFont::Glyph* x = font->glyph(U'x');
    ASSERT_NE(x, nullptr);
    // The entry for x has neither advance nor offset: the advance falls back to the rectangle's
    // width, 18, and the offset to (0, 0).
    EXPECT_EQ(x->advance, 18);
    EXPECT_EQ(x->offset, (ng::Vec2{0, 0}));
    EXPECT_NE(font->glyph(U'金'), nullptr);
    // Without a lineHeight, the tallest glyph box sets it (offset 2 + 28 = 30).
    EXPECT_EQ(font->getLineHeight(), 30);
    // Both unusable entries are named in the log: "ab" is two characters where a key stands for
    // one, and "-" holds a number instead of an object.
    EXPECT_NE(log.find("\"ab\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"-\""), std::string::npos) << log;

    testing::internal::CaptureStderr();
    EXPECT_EQ(font->glyph(U'9'), nullptr);
    EXPECT_EQ(font->glyph(U'9'), nullptr);
    log = testing::internal::GetCapturedStderr();
    // A missing glyph is reported once, though it was asked for twice: the first and last places
    // of U+0039 must be the same. Both searches would also agree if it never appeared, which the
    // next check rules out.
    EXPECT_EQ(log.find("U+0039"), log.rfind("U+0039")) << log;
    EXPECT_NE(log.find("U+0039"), std::string::npos) << log;
}

TEST(BitmapFont, BrokenFilesGiveNoFont) {
    // In order: not JSON, not an object, no picture, no glyphs, and a picture that is not a
    // string.
    const char* broken[] = {
        "not json",
        "[1, 2]",
        R"({"glyphs": {}})",
        R"({"picture": "p.png"})",
        R"({"picture": 3, "glyphs": {}})",
    };
    for (const char* text : broken) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(BitmapFont::parse(text, "f", ""), nullptr) << text;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << text;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(BitmapFont::load("missing.font.json"), nullptr);
    testing::internal::GetCapturedStderr();
}

// A glyph's rectangle nested a hundred thousand levels deep, or numbers beyond the float
// range, still give a usable font.
TEST(BitmapFont, DeepNestingAndHugeNumbersAreBounded) {
    // Well-formed JSON, but a reader that calls itself once per level could run out of stack on
    // it.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string text = R"({"picture": "none.png", "lineHeight": 1e300, "glyphs": {
        "0": {"rect": )" +
                       deep + R"(, "advance": 7},
        "1": {"rect": [0, 0, 1e300, 2], "advance": 1e300}}})";
    testing::internal::CaptureStderr();
    auto font = BitmapFont::parse(text, "f", "");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->glyph(U'0'), nullptr);
    // Only the nested rectangle is lost and becomes an empty one; the advance beside it is kept.
    EXPECT_EQ(font->glyph(U'0')->source, ng::Rect{});
    EXPECT_EQ(font->glyph(U'0')->advance, 7);
    ASSERT_NE(font->glyph(U'1'), nullptr);
    // 1e300 fits a double but not a float, so it is held at the largest float and does not become
    // infinite.
    EXPECT_EQ(font->glyph(U'1')->advance, std::numeric_limits<float>::max());
    EXPECT_EQ(font->glyph(U'1')->source.size.width, std::numeric_limits<float>::max());
    EXPECT_EQ(font->getLineHeight(), std::numeric_limits<float>::max());
    EXPECT_NE(log.find("nested deeper than"), std::string::npos) << log;
}

TEST(BitmapFont, AnExplicitLineHeightWins) {
    testing::internal::CaptureStderr();
    auto font =
        BitmapFont::parse(R"({"picture": "none.png", "lineHeight": 40, "glyphs": {}})", "f", "");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(font, nullptr);
    // With no glyphs to measure, 40 can only come from the file.
    EXPECT_EQ(font->getLineHeight(), 40);
    // The picture cannot be found, which leaves the texture null but not the font, so callers have
    // to check the two separately.
    EXPECT_EQ(font->getTexture(), nullptr);
}

}  // namespace

}  // namespace nestguard
