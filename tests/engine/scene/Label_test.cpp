/*
 * Checks the measuring, wrapping, colouring, alignment and resizing of text labels. Some tests
 * compare content sizes alone; others draw the label into a frame and examine its lit pixels,
 * mostly through inkOf, which turns a frame into an extent in design points with y pointing up.
 * Text has no fixed reference picture here, so expectations are ratios, boxes with some slack, or
 * a comparison with a second label.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/RenderTestKit.h"

namespace nestguard {

using ng::Label;
using ng::Size;
using ng::TextHAlignment;
using ng::TextVAlignment;

namespace {

constexpr const char* kGameFont = "微软雅黑";

// The design-point extent of the lit pixels of a frame.
struct Ink {
    // The limits start inverted so that the first lit pixel sets all four. With nothing lit they
    // stay inverted and the flags stay true, so both mean something only when pixels is above
    // zero.
    int pixels = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool onlyChannel[3] = {true, true, true};  // whether lit pixels had only r, g or b
};

// Draws root into a frame and gathers its lit pixels. One pixel is taken as one design point, so
// the extent is in points only while the frame has the design size.
Ink inkOf(ng::Node& root) {
    auto frame = rendertest::drawFrame(root);
    Ink ink;
    for (int y = 0; y < frame->getPixelsHigh(); ++y) {
        for (int x = 0; x < frame->getPixelsWide(); ++x) {
            ng::Color4B c = frame->pixelAt(x, y);
            int channels[3] = {c.r, c.g, c.b};
            // Brightness is that of the strongest channel: (60, 0, 0), as on a soft glyph edge, is
            // skipped, while (120, 0, 0) counts.
            if (*std::max_element(channels, channels + 3) < 100) {
                continue;
            }
            ++ink.pixels;
            // A channel loses its flag as soon as another one is above zero. A pixel of (200, 0,
            // 0) keeps flag 0 and clears 1 and 2; a grey one clears all three.
            for (int k = 0; k < 3; ++k) {
                for (int other = 0; other < 3; ++other) {
                    if (other != k && channels[other] > 0) {
                        ink.onlyChannel[k] = false;
                    }
                }
            }
            // Frame rows run downwards and design points upwards: in a frame 640 high, row 0
            // becomes 640 and row 639 becomes 1.
            float designY = static_cast<float>(frame->getPixelsHigh() - y);
            ink.minX = std::min(ink.minX, static_cast<float>(x));
            ink.maxX = std::max(ink.maxX, static_cast<float>(x));
            ink.minY = std::min(ink.minY, designY);
            ink.maxY = std::max(ink.maxY, designY);
        }
    }
    return ink;
}

class LabelTest : public EngineTest {};

TEST_F(LabelTest, GameFontTextHasTheSizeOfItsRenderedText) {
    Label* label = Label::createWithSystemFont("暂停", kGameFont, 25);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), (ng::Vec2{0.5f, 0.5f}));
    // A copy, so it remains the baseline for the doubled string and the doubled font size after
    // the label changes.
    Size two = label->getContentSize();
    EXPECT_GT(two.width, 30);
    EXPECT_GT(two.height, 20);

    label->setString("暂停暂停");
    EXPECT_EQ(label->getString(), "暂停暂停");
    EXPECT_NEAR(label->getContentSize().width, two.width * 2, 2);

    label->setSystemFontSize(50);
    EXPECT_NEAR(label->getContentSize().height, two.height * 2, 4);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), (Size{}));
}

TEST_F(LabelTest, AnUninstalledFontStillShowsText) {
    // Anything logged about the font is swallowed and not checked; what counts is that a label
    // with some width comes back.
    testing::internal::CaptureStderr();
    Label* label = Label::createWithSystemFont("Kills 12", "Imaginary Sans 99", 20);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 20);
}

TEST_F(LabelTest, DimensionsSetTheBoxAndAWidthWrapsTheLines) {
    const std::string text = "由于您已获得该武器或者拥有足够的零件，为您把武器零件转为2000金币！";
    Label* oneLine = Label::createWithSystemFont(text, kGameFont, 20);
    Label* boxed = Label::createWithSystemFont(text, kGameFont, 20, {300, 200});
    EXPECT_EQ(boxed->getContentSize(), (Size{300, 200}));
    // A height of 0 leaves the box free to grow downwards with the wrapped lines, while the width
    // stays fixed at 300.
    Label* wrapped = Label::createWithSystemFont(text, kGameFont, 20, {300, 0});
    EXPECT_EQ(wrapped->getContentSize().width, 300);
    // The single line is over 600 wide, as checked below, so a width of 300 needs at least three
    // lines; 2.5 heights leaves room for differences in line spacing.
    EXPECT_GT(wrapped->getContentSize().height, oneLine->getContentSize().height * 2.5f);
    EXPECT_GT(oneLine->getContentSize().width, 600);
}

TEST_F(LabelTest, TextIsDrawnInTheNodeColourTimesTheTextColour) {
    Label* label = Label::createWithSystemFont("金币 120", kGameFont, 40);
    label->setPosition(300, 300);
    label->setColor(ng::Color3B::kRed);
    Ink red = inkOf(*label);
    EXPECT_GT(red.pixels, 50);
    EXPECT_TRUE(red.onlyChannel[0]);
    // The ink lies inside the content box around (300, 300).
    Size size = label->getContentSize();
    // The anchor is the middle, so a label 100 wide would span 250 to 350, and ink from 249 to 351
    // would pass.
    EXPECT_GE(red.minX, 300 - size.width / 2 - 1);
    EXPECT_LE(red.maxX, 300 + size.width / 2 + 1);
    EXPECT_GE(red.minY, 300 - size.height / 2 - 1);
    EXPECT_LE(red.maxY, 300 + size.height / 2 + 1);

    // The two colours multiply, so the node must be white again first: red times green would leave
    // black.
    label->setColor(ng::Color3B::kWhite);
    label->setTextColor({0, 255, 0, 255});
    EXPECT_TRUE(inkOf(*label).onlyChannel[1]);
    label->setTextColor({0, 255, 0, 0});
    EXPECT_EQ(inkOf(*label).pixels, 0);
}

TEST_F(LabelTest, AlignmentsPlaceTheTextInsideItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool left, right, top, bottom;  // which edges of the box the ink hugs
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    // With its anchor at (0, 0) the box spans x 100 to 500 and y 100 to 300. Ink hugs an edge when
    // it comes within 40 of it, so left means minX below 140 and top means maxY above 260.
    // Comparing booleans also fails ink that reaches an edge it should keep away from.
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("金", kGameFont, 30, {400, 200}, c.h, c.v);
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 100);
        Ink ink = inkOf(*label);
        ASSERT_GT(ink.pixels, 0);
        const float near = 40;
        EXPECT_EQ(ink.minX < 100 + near, c.left) << static_cast<int>(c.h);
        EXPECT_EQ(ink.maxX > 500 - near, c.right) << static_cast<int>(c.h);
        EXPECT_EQ(ink.maxY > 300 - near, c.top) << static_cast<int>(c.v);
        EXPECT_EQ(ink.minY < 100 + near, c.bottom) << static_cast<int>(c.v);
        if (c.h == TextHAlignment::Center) {
            EXPECT_NEAR((ink.minX + ink.maxX) / 2, 300, 6);
            EXPECT_NEAR((ink.minY + ink.maxY) / 2, 200, 8);
        }
    }
}

TEST_F(LabelTest, TextStaysTheSameSizeInPointsInALargerWindow) {
    Size atDesign = Label::createWithSystemFont("暂停 12", kGameFont, 25)->getContentSize();
    // Twice the design size of 1136 by 640. The first label must be measured before this, and the
    // second must match it in points rather than come out doubled.
    ng::Director::getInstance()->setFrameSize(2272, 1280);
    Size atDouble = Label::createWithSystemFont("暂停 12", kGameFont, 25)->getContentSize();
    EXPECT_NEAR(atDouble.width, atDesign.width, atDesign.width * 0.1f);
    EXPECT_NEAR(atDouble.height, atDesign.height, 2);
}

// Text made before the window grew is drawn again at the window's resolution: its ink is
// pixel for pixel that of text made after it (where they land may differ by the rounding of
// their boxes), not the smaller picture scaled up.
TEST_F(LabelTest, TextMadeBeforeAResizeIsDrawnSharpAtTheNewSize) {
    ng::RefPtr<Label> before(Label::createWithSystemFont("暂停 12", kGameFont, 25));
    ng::Director::getInstance()->setFrameSize(2272, 1280);
    ng::RefPtr<Label> after(Label::createWithSystemFont("暂停 12", kGameFont, 25));
    for (Label* label : {before.get(), after.get()}) {
        label->setPosition(300, 200);
    }
    ASSERT_NE(rendertest::drawFrame(*before, 1136, 640), nullptr);  // drawn at its own size first
    auto grown = rendertest::drawFrame(*before, 2272, 1280);
    auto fresh = rendertest::drawFrame(*after, 2272, 1280);
    // Finds the corner of the ink's bounding box. Left and top are minimised separately, so the
    // corner itself may be unlit; a frame without ink gives its own width and height.
    auto inkTopLeft = [](const ng::Texture& frame) {
        int left = frame.getPixelsWide();
        int top = frame.getPixelsHigh();
        for (int y = 0; y < frame.getPixelsHigh(); ++y) {
            for (int x = 0; x < frame.getPixelsWide(); ++x) {
                if (frame.pixelAt(x, y).r > 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        return std::pair{left, top};
    };
    auto [gx, gy] = inkTopLeft(*grown);
    auto [fx, fy] = inkTopLeft(*fresh);
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            // Offsets from each frame's own ink corner cancel a difference in position: (gx + 3,
            // gy + 5) is compared with (fx + 3, fy + 5). The dark surroundings are compared too,
            // so stray ink beside the text also counts.
            differing += grown->pixelAt(gx + x, gy + y) == fresh->pixelAt(fx + x, fy + y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace

}  // namespace nestguard
