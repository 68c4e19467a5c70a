/*
 * Checks how a bitmap-font label measures and draws text, using a two-glyph font that the fixture
 * writes to a scratch folder before each test. Sizes are compared exactly, because they are sums
 * of the font's own advances and line heights. Drawing is checked by rendering the label at four
 * times its size and probing single points inside and just outside the glyphs.
 */
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::LabelBMFont;
using ng::Size;
using rendertest::at;
using rendertest::describe;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::near;

namespace {

// A font of two glyphs in a 20 x 10 picture: "1" is its blue top-left quarter (10 x 5), "2"
// its red right half (10 x 10), drawn one point lower and advancing 12; lines are 14 high.
class LabelBMFontTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.picture("fonts/digits.png", 20, 10, kRed, kBlue);
        // Glyph "1" gives neither offset nor advance, so the tests also rely on the defaults: no
        // offset, and an advance equal to its width of 10.
        folder.write("fonts/digits.font.json", R"({
            "picture": "digits.png",
            "lineHeight": 14,
            "glyphs": {
                "1": {"rect": [0, 0, 10, 5]},
                "2": {"rect": [10, 0, 10, 10], "offset": [0, 1], "advance": 12}
            }
        })");
    }
    ScratchFolder folder{ScratchFolder::kAssets};
};

TEST_F(LabelBMFontTest, ContentIsTheWidestLineByTheLines) {
    struct Case {
        const char* text;
        Size size;
    };
    // "12" is 10 + 12 = 22 wide. With "1" above "22" the second line is the wider, 12 + 12 = 24,
    // and two lines make 28. A blank middle line still counts: 3 * 14 = 42. Empty text has no line
    // at all, hence height 0.
    const Case cases[] = {
        {"", {0, 0}}, {"1", {10, 14}}, {"12", {22, 14}}, {"1\n22", {24, 28}}, {"2\n\n1", {12, 42}},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "fonts/digits.font.json");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
}

TEST_F(LabelBMFontTest, UnknownCharactersAreSkipped) {
    testing::internal::CaptureStderr();
    LabelBMFont* label = LabelBMFont::create("1x2", "fonts/digits.font.json");
    label->setString("x1x2x");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(label->getContentSize(), (Size{22, 14}));
    // Four x's were passed over in two strings. The first and last match coincide only if the code
    // point is not reported again for a later occurrence or a later setString.
    EXPECT_EQ(log.find("U+0078"), log.rfind("U+0078")) << log;
}

TEST_F(LabelBMFontTest, GlyphsAreDrawnFromThePenAndTheLineTop) {
    LabelBMFont* label = LabelBMFont::create("12", "fonts/digits.font.json");
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setScale(4);
    // Line top at y = 100 + 14 * 4 = 156. "1": x 100..140, y 136..156 (blue, 5 high).
    // "2": x 140..180, one point lower and 10 high: y 112..152, red.
    auto frame = rendertest::drawFrame(*label);
    struct Probe {
        ng::Vec2 p;
        ng::Color4B expected;
    };
    const Probe probes[] = {
        {{120, 146}, kBlue}, {{120, 130}, kBlack}, {{150, 145}, kRed},
        {{170, 120}, kRed},  {{150, 154}, kBlack}, {{185, 120}, kBlack},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(near(at(*frame, probe.p), probe.expected))
            << "(" << probe.p.x << ", " << probe.p.y << "): " << describe(at(*frame, probe.p));
    }
}

TEST_F(LabelBMFontTest, ShorterLinesFollowTheAlignment) {
    LabelBMFont* label =
        LabelBMFont::create("1\n22", "fonts/digits.font.json", ng::TextHAlignment::Right);
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setScale(4);
    // The box is 24 wide; the first line's "1" (10 wide) is pushed right by 14 points.
    auto frame = rendertest::drawFrame(*label);
    // The upper line spans y 14..28 of the box and its 5-high glyph y 23..28, so (16, 26) falls in
    // the "1" moved to x 14..24. The point at x 4 would be lit if the line were left-aligned.
    EXPECT_TRUE(near(at(*frame, {100 + 16 * 4, 100 + 26 * 4}), kBlue))
        << describe(at(*frame, {164, 204}));
    EXPECT_TRUE(near(at(*frame, {100 + 4 * 4, 100 + 26 * 4}), kBlack));
}

TEST_F(LabelBMFontTest, AMissingFontGivesAnEmptyLabel) {
    testing::internal::CaptureStderr();
    LabelBMFont* label = LabelBMFont::create("12", "fonts/none.font.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(log.find("none.font.json"), std::string::npos);
    EXPECT_EQ(label->getContentSize(), (Size{}));
    label->setString("21");
    EXPECT_EQ(rendertest::drawFrame(*label)->pixelAt(568, 320), kBlack);
    // Text set while the font was missing is kept: "21" is measured once a font arrives, 12 + 10 =
    // 22.
    label->setFntFile("fonts/digits.font.json");
    EXPECT_EQ(label->getContentSize(), (Size{22, 14}));
}

}  // namespace

}  // namespace nestguard
