/*
 * Checks a progress bar that reveals part of a sprite according to a percentage. The fixture
 * writes a two-coloured picture and builds a bar of known place and size, so a percentage maps
 * directly to an x position on screen. Tests render the bar and probe points on either side of the
 * expected edge; one drives the percentage with an action over stepped frames, and the last covers
 * bars that have nothing to show.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include "engine/action/ProgressTo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::ProgressTimer;
using ng::Sprite;
using rendertest::at;
using rendertest::describe;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::near;

namespace {

class ProgressTimerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 100 x 20, its top-left quarter blue, the rest red.
        folder.picture("bar.png", 100, 20, kRed, kBlue);
    }
    // A bar over x 100..300, y 100..140 (scaled twice).
    ProgressTimer* bar() {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
        timer->setAnchorPoint({0, 0});
        timer->setPosition(100, 100);
        timer->setScale(2);
        return timer;
    }
    ScratchFolder folder{ScratchFolder::kAssets};
};

TEST_F(ProgressTimerTest, KeepsThePercentageWithinZeroToHundred) {
    ProgressTimer* timer = bar();
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getContentSize(), (ng::Size{100, 20}));
    // Each row is the value given and the value kept: out-of-range input is clamped to the nearer
    // end, and fractions are not rounded.
    const float cases[][2] = {{50, 50}, {-5, 0}, {150, 100}, {0.5f, 0.5f}};
    for (const auto& [given, kept] : cases) {
        timer->setPercentage(given);
        EXPECT_EQ(timer->getPercentage(), kept) << given;
    }
}

TEST_F(ProgressTimerTest, ShowsThePartOfThePictureThePercentageCovers) {
    struct Case {
        ProgressTimer::Direction direction;
        float percent;
        bool litAt[4];  // x = 110, 190, 210, 290 along the bar
    };
    using D = ProgressTimer::Direction;
    const Case cases[] = {
        {D::LeftToRight, 0, {false, false, false, false}},
        {D::LeftToRight, 50, {true, true, false, false}},
        {D::LeftToRight, 100, {true, true, true, true}},
        {D::RightToLeft, 50, {false, false, true, true}},
        {D::RightToLeft, 10, {false, false, false, true}},
    };
    const float xs[4] = {110, 190, 210, 290};
    for (const Case& c : cases) {
        ProgressTimer* timer = bar();
        timer->setDirection(c.direction);
        timer->setPercentage(c.percent);
        auto frame = rendertest::drawFrame(*timer);
        for (int i = 0; i < 4; ++i) {
            // At 50 percent the edge is at x 200, between the probes at 190 and 210. Right to left
            // at 10 percent lights x 280..300, so only 290 is lit. The probes sit in the lower
            // half, where the whole picture is red.
            ng::Color4B lower = at(*frame, {xs[i], 110});
            EXPECT_EQ(!near(lower, kBlack), c.litAt[i])
                << "direction " << static_cast<int>(c.direction) << " at " << c.percent << "% x "
                << xs[i] << ": " << describe(lower);
        }
    }
}

TEST_F(ProgressTimerTest, ThePictureIsCutNotSquashed) {
    ProgressTimer* timer = bar();
    timer->setPercentage(25);
    auto frame = rendertest::drawFrame(*timer);
    // The picture's blue quarter spans its left half on top: a quarter bar is all blue on top.
    EXPECT_TRUE(near(at(*frame, {140, 130}), kBlue)) << describe(at(*frame, {140, 130}));
    // A quarter bar covers x 100..150. The picture's blue half reaches x 200, so 140 is blue on
    // top when the picture is cut; squeezed into the bar, blue would end at x 125 and 140 would be
    // red.
    EXPECT_TRUE(near(at(*frame, {140, 110}), kRed));
    EXPECT_TRUE(near(at(*frame, {160, 130}), kBlack));

    // A mirrored sprite shows its mirrored picture, still growing from the left.
    timer->getSprite()->setFlippedX(true);
    frame = rendertest::drawFrame(*timer);
    // Mirroring moves the blue quarter to the right half, so the visible left quarter is red on
    // top as well.
    EXPECT_TRUE(near(at(*frame, {140, 130}), kRed)) << describe(at(*frame, {140, 130}));
}

TEST_F(ProgressTimerTest, ProgressToDrivesIt) {
    ng::Scene* scene = ng::Scene::create();
    ProgressTimer* timer = bar();
    timer->setPercentage(20);
    scene->addChild(timer);
    runScene(scene);
    timer->runAction(ng::ProgressTo::create(1, 80));
    // Thirty frames are about half of the one-second action: 20 + (80 - 20) / 2 = 50. Forty more
    // run past its end, where the value must be exactly 80 with no overshoot.
    runFrames(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 2);
    runFrames(40);
    EXPECT_EQ(timer->getPercentage(), 80);
}

TEST_F(ProgressTimerTest, ABarWithoutAPictureDrawsNothing) {
    ProgressTimer* empty = ProgressTimer::create(nullptr);
    ASSERT_NE(empty, nullptr);
    empty->setPercentage(100);
    EXPECT_EQ(empty->getContentSize(), (ng::Size{}));
    testing::internal::CaptureStderr();
    // The result for a file that does not exist goes straight into the timer, which must still be
    // usable. The bar is then placed on the probed point.
    ProgressTimer* missing = ProgressTimer::create(Sprite::create("none.png"));
    testing::internal::GetCapturedStderr();
    missing->setPercentage(100);
    missing->setPosition(568, 320);
    EXPECT_EQ(rendertest::drawFrame(*missing)->pixelAt(568, 320), kBlack);
}

}  // namespace

}  // namespace nestguard
