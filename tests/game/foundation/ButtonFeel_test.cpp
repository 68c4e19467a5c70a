/*
 * Checks how a button behaves under the fingers: it shrinks to 0.9 of its scale while held, goes
 * back to exactly the scale it had, and acts only when the finger is lifted on it. The fixture
 * runs a scene with one layer, and each test puts buttons there whose listener hands its touches
 * to ButtonFeel::press with an action that raises a counter. The tests then send touches at screen
 * points and compare scales and the counter.
 */
#include "game/foundation/ButtonFeel.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

class ButtonFeelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        screen_ = ng::Layer::create();
        auto* scene = ng::Scene::create();
        scene->addChild(screen_);
        runScene(scene);
    }

    ng::Button* addButton(ng::Vec2 at, float scale) {
        auto* button = ng::Button::create("grey.png", "grey.png");
        // The size is set by hand, so the area that takes touches does not depend on the picture.
        button->setContentSize({100, 60});
        button->setScale(scale);
        button->setPosition(at);
        button->addTouchEventListener([this](ng::Ref* sender, ng::TouchEventType type) {
            ButtonFeel::press(sender, type, [this] { ++actions_; });
        });
        screen_->addChild(button);
        return button;
    }

    // Borrowed, not owned: the scene holds the layer as its child.
    ng::Layer* screen_ = nullptr;
    int actions_ = 0;
};

// Dividing the pressed scale by 0.9 does not give back every scale exactly (0.75 came back
// as 0.74999994, and a button pressed often drifted); the scale a button had is kept instead.
TEST_F(ButtonFeelTest, LettingGoGivesBackTheExactFormerScale) {
    const float scales[] = {0.75f, 1.25f, 1.0f, 0.3f, 2.0f / 3.0f, 1.7f};
    for (float scale : scales) {
        SCOPED_TRACE(scale);
        ng::Button* button = addButton({300, 300}, scale);
        // Repeating the press lets a small error add up. The released scale is compared exactly,
        // while the held one may differ by rounding.
        for (int press = 0; press < 5; ++press) {
            touch(ng::TouchPhase::Began, {300, 300});
            EXPECT_FLOAT_EQ(button->getScaleX(), scale * 0.9f);
            touch(ng::TouchPhase::Ended, {300, 300});
            EXPECT_EQ(button->getScaleX(), scale) << "lifted on the button";
            EXPECT_EQ(button->getScaleY(), scale);

            touch(ng::TouchPhase::Began, {300, 300});
            // Even at scale 1.7 the button is only 170 by 102, so this point is well outside it.
            touch(ng::TouchPhase::Moved, {900, 600});
            touch(ng::TouchPhase::Ended, {900, 600});
            EXPECT_EQ(button->getScaleX(), scale) << "dragged off";
            EXPECT_EQ(button->getScaleY(), scale);
        }
        // The next button goes to the same point, so the old one must not be there to take its
        // touches.
        button->removeFromParent();
    }
    // Each round has one press lifted on the button and one dragged off, so 30 of the 60 presses
    // count.
    EXPECT_EQ(actions_, 5 * 6) << "only the presses lifted on the button act";
}

TEST_F(ButtonFeelTest, ButtonsHeldByTwoFingersEachGetTheirOwnScaleBack) {
    ng::Button* left = addButton({200, 300}, 0.75f);
    ng::Button* right = addButton({800, 300}, 1.1f);
    touch(ng::TouchPhase::Began, {200, 300}, 1);
    touch(ng::TouchPhase::Began, {800, 300}, 2);
    touch(ng::TouchPhase::Ended, {200, 300}, 1);
    EXPECT_EQ(left->getScaleX(), 0.75f);
    // The right button is still held and must stay shrunk when the left one is let go.
    EXPECT_FLOAT_EQ(right->getScaleX(), 1.1f * 0.9f);
    touch(ng::TouchPhase::Ended, {800, 300}, 2);
    EXPECT_EQ(right->getScaleX(), 1.1f);
    EXPECT_EQ(actions_, 2);
}

// Two fingers on one button shrank it twice and gave back only the first shrink, and let go
// together they made two purchases.
TEST_F(ButtonFeelTest, FingersOnOneButtonTogetherMakeOnePressAndGiveBackItsScale) {
    ng::Button* button = addButton({300, 300}, 0.75f);
    auto* dispatcher = ng::Director::getInstance()->getEventDispatcher();
    for (ng::TouchPhase phase : {ng::TouchPhase::Began, ng::TouchPhase::Ended}) {
        // Both touches are queued before the frame runs, so they arrive in the same frame. The
        // second is 10 points off the centre, still on a button 75 wide. Shrinking twice would
        // give 0.6075 instead of 0.675.
        dispatcher->queueTouch(phase, 1, {300, 300});
        dispatcher->queueTouch(phase, 2, {310, 300});
        runFrames(1);
        if (phase == ng::TouchPhase::Began) {
            EXPECT_FLOAT_EQ(button->getScaleX(), 0.75f * 0.9f) << "shrunk once";
        }
    }
    EXPECT_EQ(button->getScaleX(), 0.75f);
    EXPECT_EQ(actions_, 1);

    tap({300, 300});
    EXPECT_EQ(actions_, 2) << "a press in a later frame acts again";
}

TEST_F(ButtonFeelTest, AButtonRemovedWhileHeldLeavesTheOthersWorking) {
    ng::Button* doomed = addButton({200, 300}, 0.75f);
    touch(ng::TouchPhase::Began, {200, 300}, 1);
    doomed->removeFromParent();
    runFrames(1);
    touch(ng::TouchPhase::Ended, {200, 300}, 1);

    ng::Button* next = addButton({200, 300}, 0.6f);
    tap({200, 300});
    EXPECT_EQ(next->getScaleX(), 0.6f);
    // Only the tap counts; the press on the removed button never acts.
    EXPECT_EQ(actions_, 1);
}

}  // namespace

}  // namespace nestguard
