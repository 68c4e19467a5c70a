/*
 * Checks sprites mostly by what reaches the screen: the fixture writes small pictures into a
 * scratch asset folder, a test builds sprites from them by name, and a helper draws the node tree
 * and compares chosen pixels with expected colours. Points are given with y going up, while
 * rectangles cut from a picture count from its top-left corner. Sizes, anchors and boxes are read
 * back from the sprite without drawing. The test of mirrored copies goes past the helper and
 * drives a renderer of its own, since it needs other output sizes and scans an area, not single
 * points.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::Rect;
using ng::Sprite;
using ng::Vec2;
using rendertest::at;
using rendertest::describe;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::near;

namespace {

struct Probe {
    Vec2 point;
    ng::Color4B expected;
};

// The ASSERT here leaves only this helper when no frame comes back; the calling test goes on with
// its next lines. A wrong pixel does not stop the loop, so one run reports each probe that fails,
// with `what` telling the drawings of a test apart.
void expectPixels(ng::Node& root, std::initializer_list<Probe> probes, const std::string& what) {
    auto frame = rendertest::drawFrame(root);
    ASSERT_NE(frame, nullptr);
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(at(*frame, p.point), p.expected))
            << what << " at (" << p.point.x << ", " << p.point.y
            << "): " << describe(at(*frame, p.point));
    }
}

class SpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 40 x 20, its top-left quarter blue, the rest red.
        folder.picture("egg.png", 40, 20, kRed, kBlue);
        folder.picture("white.png", 35, 40, rendertest::kWhite);
    }
    // A member, so it exists before SetUp writes into it and stays for the whole test; googletest
    // builds a new fixture, and so a new folder object, for each test.
    ScratchFolder folder{ScratchFolder::kAssets};
};

TEST_F(SpriteTest, TakesItsSizeFromThePictureOrTheRectangle) {
    Sprite* whole = Sprite::create("egg.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), (ng::Size{40, 20}));
    EXPECT_EQ(whole->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(whole->getTextureRect(), (Rect{0, 0, 40, 20}));
    whole->setPosition(100, 100);
    // The box starts at position minus anchor times size: 100 - 0.5 * 40 = 80 and 100 - 0.5 * 20 =
    // 90.
    EXPECT_EQ(whole->getBoundingBox(), (Rect{80, 90, 40, 20}));

    Sprite* part = Sprite::create("egg.png", Rect{0, 0, 20, 10});
    EXPECT_EQ(part->getContentSize(), (ng::Size{20, 10}));

    // A unit starts with no picture and cuts one later; the rectangle may exceed the picture.
    Sprite* unit = Sprite::create();
    EXPECT_EQ(unit->getTexture(), nullptr);
    EXPECT_EQ(unit->getContentSize(), (ng::Size{}));
    unit->setTexture("white.png");
    EXPECT_EQ(unit->getContentSize(), (ng::Size{35, 40}));
    unit->setTextureRect({0, 0, 70, 80});
    EXPECT_EQ(unit->getContentSize(), (ng::Size{70, 80}));
}

TEST_F(SpriteTest, AMissingPictureMakesAnEmptySpriteThatDrawsNothing) {
    // The capture has to start before the sprites are made, as the message is written while they
    // are created, and it is closed before the checks so that their own output is not swallowed.
    testing::internal::CaptureStderr();
    Sprite* sprite = Sprite::create("gone.png");
    Sprite* again = Sprite::create("gone.png", Rect{0, 0, 10, 10});
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(log.find("gone.png"), std::string::npos);
    EXPECT_EQ(sprite->getContentSize(), (ng::Size{}));
    // Position, scale and flip are set while there is no picture and must still hold once one
    // arrives. The 40 x 20 picture then covers x 40 to 160 and y 70 to 130, and the flip moves its
    // blue quarter to the top right, where (130, 115) lies.
    sprite->setPosition(100, 100);
    sprite->setScale(3);
    sprite->setFlippedX(true);
    expectPixels(*sprite, {{{100, 100}, kBlack}}, "missing picture");
    // It can still be given a picture.
    sprite->setTexture("egg.png");
    expectPixels(*sprite, {{{70, 85}, kRed}, {{130, 115}, kBlue}}, "picture set later");
}

TEST_F(SpriteTest, DrawsWhereItStandsWithYUp) {
    Sprite* sprite = Sprite::create("egg.png");
    sprite->setPosition(200, 100);
    // The sprite covers x 180 to 220 and y 90 to 110; the four black probes each stand 5 points
    // outside one edge.
    expectPixels(*sprite,
                 {
                     {{215, 95}, kRed},    // bottom right
                     {{185, 105}, kBlue},  // the picture's top-left quarter
                     {{225, 100}, kBlack},
                     {{175, 100}, kBlack},
                     {{200, 115}, kBlack},
                     {{200, 85}, kBlack},
                 },
                 "placed sprite");
}

TEST_F(SpriteTest, PositiveRotationTurnsClockwiseOnScreen) {
    // A bar 60 long pointing right from its anchor; turned 90 degrees it points down.
    Sprite* bar = Sprite::create("egg.png", Rect{20, 0, 20, 20});
    // The rectangle is the all-red right half of the picture, so 20 x 20 becomes 60 x 10. With the
    // anchor in the middle of its left end, the bar turned by 90 covers y 240 to 300 and x 295 to
    // 305.
    bar->setScale(3, 0.5f);
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(300, 300);
    bar->setRotation(90);
    expectPixels(*bar, {{{300, 270}, kRed}, {{300, 330}, kBlack}, {{330, 300}, kBlack}},
                 "rotated 90");
    // The angle replaces the former one. Were it added to the 90 already set, the bar would point
    // right again and miss (300, 330).
    bar->setRotation(-90);
    expectPixels(*bar, {{{300, 330}, kRed}, {{300, 270}, kBlack}}, "rotated -90");
}

TEST_F(SpriteTest, FlipsMirrorThePictureInsideItsBox) {
    struct Case {
        bool flipX, flipY;
        Vec2 blueAt;
    };
    // Centred at (200, 100): quarters centred at x 190 / 210, y 95 / 105.
    const Case cases[] = {
        {false, false, {190, 105}},
        {true, false, {210, 105}},
        {false, true, {190, 95}},
        {true, true, {210, 95}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create("egg.png");
        sprite->setPosition(200, 100);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_EQ(sprite->isFlippedX(), c.flipX);
        EXPECT_EQ(sprite->isFlippedY(), c.flipY);
        EXPECT_EQ(sprite->getContentSize(), (ng::Size{40, 20}));
        // The blue point reflected through the sprite's centre, which lies in the diagonally
        // opposite quarter: (190, 105) gives (210, 95). That quarter is red under each of the four
        // flips.
        Vec2 mirror{400 - c.blueAt.x, 200 - c.blueAt.y};
        expectPixels(*sprite, {{c.blueAt, kBlue}, {mirror, kRed}},
                     "flipX " + std::to_string(c.flipX) + " flipY " + std::to_string(c.flipY));
    }
}

TEST_F(SpriteTest, ShowsOnlyItsRectangleAndOnlyWhatThePictureHas) {
    Sprite* quarter = Sprite::create("egg.png", Rect{0, 0, 20, 10});
    quarter->setAnchorPoint({0, 0});
    quarter->setPosition(100, 100);
    // The 20 x 10 cut doubles to 40 x 20, from (100, 100) to (140, 120). Both far corners are
    // blue, so nothing of the red part has leaked in, and x 145 is already outside.
    quarter->setScale(2);
    expectPixels(*quarter, {{{102, 102}, kBlue}, {{138, 118}, kBlue}, {{145, 110}, kBlack}},
                 "top-left quarter");

    // 70 x 80 cut from a 35 x 40 picture: the picture fills the top-left part of the box.
    Sprite* unit = Sprite::create("white.png", Rect{0, 0, 70, 80});
    unit->setAnchorPoint({0, 0});
    unit->setPosition(500, 100);
    // The box is x 500 to 570 and y 100 to 180, but the picture ends at x 535 and y 140. The black
    // probes lie inside the box, right of and below the picture.
    expectPixels(*unit,
                 {{{510, 170}, rendertest::kWhite}, {{560, 170}, kBlack}, {{510, 120}, kBlack}},
                 "rectangle beyond the picture");
}

TEST_F(SpriteTest, OpacityAndColourCascadeFromTheParent) {
    Sprite* parent = Sprite::create("white.png");
    parent->setPosition(100, 100);
    parent->setOpacity(128);
    parent->setColor({0, 255, 0});
    Sprite* child = Sprite::create("white.png");
    child->setPosition(300, 20);
    parent->addChild(child);
    // White times green at 128 / 255 over black gives 128. The child's position counts from the
    // parent's bottom-left corner (82.5, 80), which puts its centre at (382.5, 100).
    expectPixels(*parent, {{{100, 100}, {0, 128, 0, 255}}, {{382, 102}, {0, 128, 0, 255}}},
                 "half-faded green parent");
    // The two opacities multiply: 128 * 128 / 255 is about 64.
    child->setOpacity(128);
    expectPixels(*parent, {{{382, 102}, {0, 64, 0, 255}}}, "child faded again");
}

// One half-transparent corner picture and three mirrored copies of it around one point (the
// battle's darkness is made so): every pixel they cover is covered once, with no column or row
// left out or drawn twice where the copies meet, at any scale and on any output.
TEST_F(SpriteTest, MirroredCopiesMeetWithoutAGapOrAnOverlap) {
    folder.picture("corner.png", 284, 160, {0, 0, 0, 128});
    struct Case {
        Vec2 centre;
        float scale;
        int outputHeight;
    };
    // The first case fills the output exactly (284 * 2 = 568, half of 1136). The second puts the
    // edges between pixels, and the third has 1.5 pixels to a point.
    const Case cases[] = {
        {{568, 320}, 2, 640}, {{568.4f, 320.3f}, 1.7f, 640}, {{568, 320}, 2, 960}};
    for (const Case& c : cases) {
        Sprite* corner = Sprite::create("corner.png");
        corner->setAnchorPoint({0, 0});
        const struct {
            bool flipX, flipY;
            Vec2 anchor;
        } copies[] = {{true, false, {1, 0}}, {true, true, {1, 1}}, {false, true, {0, 1}}};
        // Each copy is a child left at the parent's origin, the shared point, and its anchor picks
        // the corner that touches it: {1, 0} spreads left and up, {1, 1} left and down, {0, 1}
        // right and down.
        for (const auto& copy : copies) {
            Sprite* mirrored = Sprite::create("corner.png");
            mirrored->setFlippedX(copy.flipX);
            mirrored->setFlippedY(copy.flipY);
            mirrored->setAnchorPoint(copy.anchor);
            corner->addChild(mirrored);
        }
        corner->setScale(c.scale);
        corner->setPosition(c.centre);
        auto renderer =
            ng::SdlRenderer::createSoftware(c.outputHeight * 1136 / 640, c.outputHeight);
        renderer->beginFrame(rendertest::kWhite);
        corner->visit(*renderer, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        // The pixels well inside the four copies: one pixel in from their outer edges.
        float pixelsPerPoint = c.outputHeight / 640.0f;
        Vec2 half{284 * c.scale * pixelsPerPoint, 160 * c.scale * pixelsPerPoint};
        Vec2 centre = c.centre * pixelsPerPoint;
        int left = static_cast<int>(centre.x - half.x) + 2;
        int right = static_cast<int>(centre.x + half.x) - 2;
        // Rows of the frame count down from the top while the centre counts up from the bottom,
        // hence the subtraction. The first case scans columns 2 to 1134 and rows 2 to 638.
        int top = frame->getPixelsHigh() - static_cast<int>(centre.y + half.y) + 2;
        int bottom = frame->getPixelsHigh() - static_cast<int>(centre.y - half.y) - 2;
        int wrong = 0;
        std::string first;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                ng::Color4B pixel = frame->pixelAt(x, y);
                // Half-transparent black over white gives 127. A gap would show 255 and a double
                // cover about 63, both far beyond the tolerance of 2.
                if (!near(pixel, {127, 127, 127, 255}, 2)) {
                    if (wrong++ == 0) {
                        first =
                            std::to_string(x) + ", " + std::to_string(y) + ": " + describe(pixel);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << c.scale << " on " << c.outputHeight << " rows; first at "
                            << first;
    }
}

TEST_F(SpriteTest, SpritesOfTheSameNameShareOnePicture) {
    Sprite* a = Sprite::create("egg.png");
    Sprite* b = Sprite::createWithTexture(a->getTexture(), Rect{20, 10, 20, 10});
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(b->getContentSize(), (ng::Size{20, 10}));
    Sprite* none = Sprite::createWithTexture(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getContentSize(), (ng::Size{}));
}

}  // namespace

}  // namespace nestguard
