/*
 * Drives buttons with simulated touches and checks the events they report, their highlight and the
 * pictures they are drawn with. Touches come from the UiTest helpers; record() collects a button's
 * events into a list that is compared with the expected one. For looks, drawnFrame() puts a
 * recording renderer into the director for one frame and returns what was drawn. The expected hits
 * follow from the size and place of the button: centred on (500, 300), it covers x from 450 to 550
 * and y from 280 to 320.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::Button;

namespace {

// Buttons are 100 x 40, anchored at their centre.
class ButtonTest : public UiTest {
protected:
    Button* addButton(Vec2 at, int z = 0) {
        Button* button = Button::create("button.png", "pressed.png", "disabled.png");
        button->setPosition(at);
        layer_->addChild(button, z);
        return button;
    }

    // The picture the button is drawn with in the next frame.
    std::vector<RecordingRenderer::Quad> drawnFrame() {
        RecordingRenderer recorder;
        // The recorder lives on the stack, so the director has to let go of it before this method
        // returns, or the next frame would draw through a dangling pointer.
        ng::Director::getInstance()->setRenderer(&recorder);
        runFrames(1);
        ng::Director::getInstance()->setRenderer(nullptr);
        return recorder.quads;
    }
};

struct GestureCase {
    const char* name;
    std::vector<std::pair<TouchPhase, Vec2>> steps;
    TouchEvents expected;
};

TEST_F(ButtonTest, ReportsTheFourTouchEventsOfAGesture) {
    const Vec2 inside{500, 300};
    const Vec2 alsoInside{540, 310};
    const Vec2 outside{700, 300};
    // Moves are reported even when the finger is outside; where it lifts decides between Ended and
    // Canceled. Leaving and coming back therefore still ends as a tap, while a touch that began
    // outside reports nothing, wherever it ends.
    const std::vector<GestureCase> cases = {
        {"tap",
         {{TouchPhase::Began, inside}, {TouchPhase::Ended, inside}},
         {TouchEventType::Began, TouchEventType::Ended}},
        {"move inside",
         {{TouchPhase::Began, inside},
          {TouchPhase::Moved, alsoInside},
          {TouchPhase::Ended, alsoInside}},
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}},
        {"drag off and lift outside",
         {{TouchPhase::Began, inside}, {TouchPhase::Moved, outside}, {TouchPhase::Ended, outside}},
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}},
        {"drag off and back",
         {{TouchPhase::Began, inside},
          {TouchPhase::Moved, outside},
          {TouchPhase::Moved, inside},
          {TouchPhase::Ended, inside}},
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
          TouchEventType::Ended}},
        {"taken away by the system",
         {{TouchPhase::Began, inside}, {TouchPhase::Cancelled, inside}},
         {TouchEventType::Began, TouchEventType::Canceled}},
        {"began outside", {{TouchPhase::Began, outside}, {TouchPhase::Ended, inside}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = addButton({500, 300});
        TouchEvents heard;
        record(button, heard);
        for (const auto& [phase, at] : c.steps) {
            touch(phase, at);
        }
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(button->isHighlighted());
        // Each case gets its own button. One left behind would lie under the next at the same
        // place and could be touched in its stead.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, IsHighlightedOnlyWhileTheFingerIsInside) {
    Button* button = addButton({500, 300});
    touch(TouchPhase::Began, {500, 300});
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Moved, {700, 300});
    EXPECT_FALSE(button->isHighlighted());
    touch(TouchPhase::Moved, {510, 300});
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Ended, {510, 300});
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, AButtonThatCannotTakeTheTouchLetsTheOneBehindHaveIt) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so each case can
        // carry its own way of switching the front button off.
        void (*disable)(Button& front);
    };
    const std::vector<Case> cases = {
        {"disabled", [](Button& b) { b.setEnabled(false); }},
        {"touch disabled", [](Button& b) { b.setTouchEnabled(false); }},
        {"hidden", [](Button& b) { b.setVisible(false); }},
        {"parent hidden", [](Button& b) { b.getParent()->setVisible(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* behind = addButton({500, 300}, 0);
        // The front button sits in a holder of its own so that the "parent hidden" case hides it
        // alone; hiding the shared layer would take away the button behind as well. The holder is
        // not moved, so (500, 300) means the same place in both.
        auto* holder = ng::Layout::create();
        layer_->addChild(holder, 1);
        Button* front = Button::create("button.png");
        front->setPosition({500, 300});
        holder->addChild(front);
        TouchEvents behindHeard;
        TouchEvents frontHeard;
        record(behind, behindHeard);
        record(front, frontHeard);
        c.disable(*front);

        tap({500, 300});

        EXPECT_TRUE(frontHeard.empty());
        EXPECT_EQ(behindHeard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
        behind->removeFromParent();
        holder->removeFromParent();
    }
}

TEST_F(ButtonTest, ANotBrightButtonStillClaimsAndSwallowsTheTouch) {
    Button* behind = addButton({500, 300}, 0);
    Button* front = addButton({500, 300}, 1);
    // Unlike the cases of the test before, this changes the look and not the touch handling, so
    // the button behind must hear nothing.
    front->setBright(false);
    TouchEvents behindHeard;
    TouchEvents frontHeard;
    record(behind, behindHeard);
    record(front, frontHeard);

    tap({500, 300});

    EXPECT_EQ(frontHeard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_TRUE(behindHeard.empty());
}

TEST_F(ButtonTest, HitTestFollowsScaleAndRotation) {
    Button* button = addButton({500, 300});
    button->setScale(2);  // now 200 x 80
    // At double size the button reaches from x = 400 to 600, which puts 590 inside and 610
    // outside.
    EXPECT_TRUE(button->hitTest({590, 300}));
    EXPECT_FALSE(button->hitTest({610, 300}));
    button->setRotation(90);  // 80 wide, 200 high
    // After the quarter turn it covers x from 460 to 540 and y from 200 to 400, so 590 is now
    // outside and y = 390 is inside.
    EXPECT_FALSE(button->hitTest({590, 300}));
    EXPECT_TRUE(button->hitTest({500, 390}));
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeldAndTheDisabledOneWhileDisabled) {
    Button* button = addButton({500, 300});
    auto frame = drawnFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, "button.png");
    // 100 x 40 centred on (500, 300).
    EXPECT_EQ(frame[0].corners[0], Vec2(450, 280));
    EXPECT_EQ(frame[0].corners[2], Vec2(550, 320));

    // The touch is only queued here. The single frame that drawnFrame() runs has to deliver it and
    // then draw, so the pressed picture shows in the same frame as the touch.
    ng::Director::getInstance()->getEventDispatcher()->queueTouch(TouchPhase::Began, 0, {500, 300});
    frame = drawnFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, "pressed.png");
    touch(TouchPhase::Ended, {500, 300});

    button->setEnabled(false);
    frame = drawnFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, "disabled.png");
}

TEST_F(ButtonTest, NotBrightDrawsDimmed) {
    Button* button = addButton({500, 300});
    button->setBright(false);
    auto frame = drawnFrame();
    ASSERT_EQ(frame.size(), 1u);
    // 255 is the undimmed tint. Red and green must fall by the same amount, so that the picture
    // darkens without taking on a colour.
    EXPECT_LT(frame[0].tint.r, 255);
    EXPECT_EQ(frame[0].tint.r, frame[0].tint.g);
    button->setBright(true);
    frame = drawnFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].tint.r, 255);
}

TEST_F(ButtonTest, SizeFollowsTheNormalPictureUnlessFixed) {
    Button* plain = Button::create("button.png");
    EXPECT_EQ(plain->getContentSize(), ng::Size(100, 40));
    Button* fixed = Button::create();
    // A size set by hand before the picture is loaded must win over the size of that picture.
    fixed->setContentSize({300, 60});
    fixed->loadTextures("panel.png", "");
    EXPECT_EQ(fixed->getContentSize(), ng::Size(300, 60));
    Button* missing = Button::create("no-such-picture.png");
    // A picture that cannot be found still gives a usable button, merely an empty one.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), ng::Size(0, 0));
}

TEST_F(ButtonTest, AHandlerMayRemoveItsButton) {
    Button* button = addButton({500, 300});
    // Holds the button after its handler has taken it out of the layer, so that its parent can
    // still be asked for at the end.
    ng::RefPtr<Button> watch(button);
    TouchEvents heard;
    button->addTouchEventListener([&heard](ng::Ref* sender, TouchEventType type) {
        heard.push_back(type);
        static_cast<Button*>(sender)->removeFromParent();
    });

    tap({500, 300});
    tap({500, 300});

    // The handler removes the button on Began. The rest of the first tap and the whole second tap
    // must then not reach it.
    EXPECT_EQ(heard, TouchEvents{TouchEventType::Began});
    EXPECT_EQ(watch->getParent(), nullptr);
}

TEST_F(ButtonTest, AnswersAgainWhenAddedBackAfterRemovalWithCleanup) {
    Button* button = addButton({500, 300});
    // Without this reference the button could be destroyed on removal, before it is added back.
    ng::RefPtr<Button> keep(button);
    TouchEvents heard;
    record(button, heard);
    button->removeFromParent();
    layer_->addChild(button);

    tap({500, 300});

    EXPECT_EQ(heard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
}

}  // namespace

}  // namespace nestguard
