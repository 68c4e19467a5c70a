#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::ScrollView;

namespace {

// A vertical view of 400 x 300 at (100, 100) over a container of 400 x 900, with a button in
// the container's top row (centred 50 below the container's top, so on screen at first).
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view_ = ScrollView::create();
        view_->setContentSize({400, 300});
        view_->setInnerContainerSize({400, 900});
        view_->setPosition({100, 100});
        layer_->addChild(view_);
        button_ = ng::Button::create("button.png");
        button_->setPosition({200, 850});
        view_->addChild(button_);
    }

    // Where the button is on screen.
    Vec2 buttonOnScreen() const { return button_->convertToWorldSpace({50, 20}); }

    ScrollView* view_ = nullptr;
    ng::Button* button_ = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndHoldsChildrenOnItsContainer) {
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_EQ(button_->getParent(), view_->getInnerContainer());
    EXPECT_EQ(view_->getChildrenCount(), 1u);
    EXPECT_EQ(view_->getChildren().front(), button_);
    EXPECT_EQ(buttonOnScreen(), Vec2(300, 350));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerWithinItsRange) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {"up by 200", {{300, 220}, {300, 320}, {300, 400}}, {0, -400}},
        {"sideways is ignored", {{350, 200}, {400, 200}}, {0, -600}},
        {"too far up stops at the bottom", {{300, 300}, {300, 1500}}, {0, 0}},
        {"down is already at the top", {{300, 100}, {300, 0}}, {0, -600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_->jumpToTop();
        // Starting on the view's empty lower part.
        drag({300, 200}, c.path);
        EXPECT_EQ(view_->getInnerContainerPosition(), c.expected);
        EXPECT_FALSE(view_->isDragging());
    }
}

TEST_F(ScrollViewTest, ATapOnAChildReachesItButADragTakesItOver) {
    TouchEvents heard;
    record(button_, heard);
    tap(buttonOnScreen());
    EXPECT_EQ(heard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -600));

    heard.clear();
    Vec2 start = buttonOnScreen();
    // Small enough to stay a press, then far enough to become a drag; the finger is lifted
    // where the button has moved to, which still does not count as a tap.
    drag(start, {start + Vec2{0, 5}, start + Vec2{0, 60}});
    EXPECT_EQ(heard, (TouchEvents{TouchEventType::Began, TouchEventType::Moved,
                                  TouchEventType::Moved, TouchEventType::Canceled}));
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -540));
    EXPECT_EQ(buttonOnScreen(), start + Vec2(0, 60));
    EXPECT_FALSE(button_->isHighlighted());
}

TEST_F(ScrollViewTest, HorizontalViewsMoveSideways) {
    view_->setDirection(ScrollView::Direction::Horizontal);
    view_->setInnerContainerSize({1000, 300});
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, 0));
    drag({450, 150}, {{420, 150}, {200, 180}});
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(-250, 0));
    view_->jumpToRight();
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(-600, 0));
}

TEST_F(ScrollViewTest, CloneCopiesTheContainerAndItsChildren) {
    view_->setInnerContainerPosition({0, -300});
    auto* copy = dynamic_cast<ScrollView*>(view_->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), ng::Size(400, 300));
    EXPECT_EQ(copy->getInnerContainerSize(), ng::Size(400, 900));
    EXPECT_EQ(copy->getInnerContainerPosition(), Vec2(0, -300));
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_NE(copy->getChildren().front(), button_);
    EXPECT_EQ(copy->getChildren().front()->getParent(), copy->getInnerContainer());
}

}  // namespace

}  // namespace nestguard
