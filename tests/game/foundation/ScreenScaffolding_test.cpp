/*
 * Checks the helpers that screens share: press feedback on buttons, the tutorial highlight, the
 * currency labels and the loading of layouts. Touch tests build a running screen, add buttons that
 * count their presses, and send touches at design coordinates. Clicks are counted from the
 * recorded sound events, and the plain tap helper is called without a button at all.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextBMFont.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/CurrencyLabels.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/TutorialHighlight.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

class ScreenScaffoldingTest : public GameTest {
protected:
    // A running screen with a full-screen layout root, as the screens build them.
    ng::Layout* makeScreen() {
        auto* scene = ng::Scene::create();
        auto* screen = ng::Layer::create();
        scene->addChild(screen);
        auto* root = ng::Layout::create();
        root->setContentSize({1136, 640});
        screen->addChild(root);
        runScene(scene);
        return root;
    }

    // The listener keeps the `presses` pointer, so the counter must live as long as the button can
    // be touched. The scale is deliberately not 1: a press that set a fixed scale instead of
    // multiplying the current one would show.
    ng::Button* addButton(ng::Node* parent, ng::Vec2 at, int* presses) {
        auto* button = ng::Button::create("grey.png", "grey.png");
        button->setContentSize({100, 60});
        button->setScale(1.25f);
        button->setPosition(at);
        button->addTouchEventListener([presses](ng::Ref* sender, ng::TouchEventType type) {
            ButtonFeel::press(sender, type, [presses] { ++*presses; });
        });
        parent->addChild(button);
        return button;
    }

    std::size_t clicks() const {
        std::size_t n = 0;
        for (const auto& sound : events("sound")) {
            n += sound["name"] == "Button30.ogg" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ScreenScaffoldingTest, APressShrinksClicksAndActsWhenLetGo) {
    ng::Layout* root = makeScreen();
    int presses = 0;
    ng::Button* button = addButton(root, {300, 300}, &presses);

    touch(ng::TouchPhase::Began, {300, 300});
    // The press takes a tenth off the button's own scale: 1.25 * 0.9 = 1.125.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.25f * 0.9f);
    // The click sounds when the finger goes down, while the action waits for the release.
    EXPECT_EQ(clicks(), 1u);
    touch(ng::TouchPhase::Ended, {300, 300});
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.25f);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScreenScaffoldingTest, ADragOffRestoresTheExactScaleAndDoesNothing) {
    ng::Layout* root = makeScreen();
    int presses = 0;
    ng::Button* button = addButton(root, {300, 300}, &presses);
    float before = button->getScaleX();

    touch(ng::TouchPhase::Began, {300, 300});
    // Scaled, the button measures 125 by 75 points, so this point lies well outside it.
    touch(ng::TouchPhase::Moved, {700, 500});
    touch(ng::TouchPhase::Ended, {700, 500});
    // Compared exactly rather than with a float tolerance, so that repeated presses cannot let the
    // scale drift.
    EXPECT_EQ(button->getScaleX(), before);
    EXPECT_EQ(presses, 0);
}

TEST_F(ScreenScaffoldingTest, PlainButtonsActOnEndedOnlyWithAClick) {
    int actions = 0;
    for (auto type :
         {ng::TouchEventType::Began, ng::TouchEventType::Moved, ng::TouchEventType::Canceled}) {
        ButtonFeel::tap(type, [&actions] { ++actions; });
    }
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(clicks(), 0u);
    // Unlike a press, a plain tap makes its sound together with the action, both on Ended.
    ButtonFeel::tap(ng::TouchEventType::Ended, [&actions] { ++actions; });
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(ScreenScaffoldingTest, TheHighlightBlocksAllButItsButton) {
    ng::Layout* root = makeScreen();
    int target = 0;
    int other = 0;
    ng::Button* highlighted = addButton(root, {300, 300}, &target);
    addButton(root, {800, 300}, &other);

    ng::Node* ring = TutorialHighlight::show(root, highlighted, 10010);
    float scale = ring->getScale();
    // One pulse takes 60 frames: the ring grows by a tenth over the first 30 and shrinks back over
    // the next 30.
    runFrames(30);
    EXPECT_NEAR(ring->getScale(), scale * 1.1f, 0.01f) << "the ring pulses";
    runFrames(30);
    EXPECT_NEAR(ring->getScale(), scale, 0.01f);
    // The number handed to show() is the tag under which the blocker is found again.
    ng::Node* blocker = root->getChildByTag(10010);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getLocalZOrder(), TutorialHighlight::kBlockerZOrder);
    // The button is lifted to 1000 and the ring drawn above it at 1001. The last tap below shows
    // that the ring lets the touch through to the button.
    EXPECT_EQ(highlighted->getLocalZOrder(), 1000);
    EXPECT_EQ(ring->getLocalZOrder(), 1001);
    EXPECT_EQ(ring->getPosition(), highlighted->getPosition());

    tap({800, 300});
    EXPECT_EQ(other, 0) << "the blocker swallows touches elsewhere";
    tap({300, 300});
    EXPECT_EQ(target, 1);
}

TEST_F(ScreenScaffoldingTest, TheHighlightIsDueOnlyWhileTheTutorialRuns) {
    EXPECT_FALSE(TutorialHighlight::isDue(false));
    PlayerProfile::getInstance()->setNeedLead(true);
    EXPECT_TRUE(TutorialHighlight::isDue(false));
    // The argument overrides the profile: true means not due, even while the tutorial is needed.
    EXPECT_FALSE(TutorialHighlight::isDue(true));
}

TEST_F(ScreenScaffoldingTest, CurrencyLabelsShowTheBalances) {
    ng::Layout* root = makeScreen();
    for (const char* panel : {"gold", "diamond"}) {
        auto* holder = ng::Layout::create();
        holder->setName(panel);
        // The labels start at "0", so the balances expected below can come only from refresh().
        auto* label = ng::TextBMFont::create("0", "num_gold.fnt");
        label->setName(std::string("label_") + panel);
        holder->addChild(label);
        root->addChild(holder);
    }
    PlayerProfile::getInstance()->setUserGold(1500);
    PlayerProfile::getInstance()->setUserDiamond(42);
    CurrencyLabels::refresh(root);
    auto text = [root](const char* name) {
        return dynamic_cast<ng::TextBMFont*>(root->getChildByName(name))->getString();
    };
    EXPECT_EQ(text("label_gold"), "1500");
    EXPECT_EQ(text("label_diamond"), "42");
}

TEST_F(ScreenScaffoldingTest, ALayoutIsCentredOnTheVisibleArea) {
    auto* screen = ng::Layer::create();
    ng::Widget* root = ScreenLayout::load(screen, "chose.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    // The position names the middle of the layout only because the anchor is its middle; 568, 320
    // is half of 1136 by 640.
    EXPECT_EQ(root->getAnchorPoint(), (ng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(root->getPosition(), (ng::Vec2{568, 320}));
    // A layout that cannot be found gives null, which callers have to check for.
    EXPECT_EQ(ScreenLayout::load(screen, "no-such-layout.json"), nullptr);
}

}  // namespace

}  // namespace nestguard
