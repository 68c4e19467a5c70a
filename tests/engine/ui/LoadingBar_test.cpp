/*
 * Checks that a loading bar draws the share of its picture given by its percent, from the left or
 * the right edge. A recording renderer stands in for one frame, and the recorded quad's corners
 * are compared with expected positions.
 */
#include "engine/ui/LoadingBar.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::LoadingBar;

namespace {

class LoadingBarTest : public UiTest {
protected:
    // The one quad the bar draws, or none.
    std::vector<RecordingRenderer::Quad> drawnFrame() {
        RecordingRenderer recorder;
        // The recorder is a local, so the director has to let go of it before this method returns.
        ng::Director::getInstance()->setRenderer(&recorder);
        runFrames(1);
        ng::Director::getInstance()->setRenderer(nullptr);
        return recorder.quads;
    }
};

TEST_F(LoadingBarTest, ShowsItsPercentOfThePictureFromTheChosenEdge) {
    // 200 x 20, its bottom-left corner at (100, 100).
    LoadingBar* bar = LoadingBar::create("bar.png", 25);
    bar->setAnchorPoint({0, 0});
    bar->setPosition({100, 100});
    layer_->addChild(bar);
    struct Case {
        float percent;
        LoadingBar::Direction direction;
        float left;
        float right;
    };
    // At 25 percent the width is 200 * 0.25 = 50, so the right-hand case starts at 300 - 50 = 250.
    const std::vector<Case> cases = {
        {25, LoadingBar::Direction::Left, 100, 150},
        {25, LoadingBar::Direction::Right, 250, 300},
        {100, LoadingBar::Direction::Left, 100, 300},
        {150, LoadingBar::Direction::Left, 100, 300},  // clamped to 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setPercent(c.percent);
        bar->setDirection(c.direction);
        auto frame = drawnFrame();
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_FLOAT_EQ(frame[0].corners[0].x, c.left);
        EXPECT_FLOAT_EQ(frame[0].corners[1].x, c.right);
        EXPECT_FLOAT_EQ(frame[0].corners[0].y, 100);
        EXPECT_FLOAT_EQ(frame[0].corners[2].y, 120);
    }
    // A negative percent clamps to 0 and yields no quad, yet the content size stays the whole
    // picture's.
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_TRUE(drawnFrame().empty());
    EXPECT_EQ(bar->getContentSize(), ng::Size(200, 20));
}

}  // namespace

}  // namespace nestguard
