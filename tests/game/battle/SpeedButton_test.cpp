/*
 * Checks the battle's speed button on a running battle: each speed is read back as the steps per
 * frame of the running scene and as the battle seconds that pass over a few frames. A tap has to
 * change both, along with the choice kept in the profile and the logged events. The profile is a
 * singleton, so a test sets it before starting the battle, which takes its speed from there. Other
 * screens over the battle, its end and the guided first battle are checked for running at x1.
 */
#include "game/battle/SpeedButton.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/battle/ScoreDialog.h"
#include "game/foundation/PlayerProfile.h"
#include "support/BattleSceneTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

constexpr ng::Vec2 kPauseButton{43, 597};
constexpr ng::Vec2 kResumeButton{676, 300};  // in the pause dialog

class SpeedButtonTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }

    // Finds the button through its sprite, so the tap follows the layout. A battle must be running
    // and have a button: in the guided first battle getSpeedButton() is null.
    void tapSpeed() { tap(centreOnScreen(*battle->getSpeedButton()->getSprite())); }

    // Battle seconds that `frames` frames move the battle on by.
    float elapsedOver(int frames) {
        float before = battle->getState().clocks.elapsed;
        runFrames(frames);
        return battle->getState().clocks.elapsed - before;
    }

    // Asks whichever scene is on top, so with a dialog or guide open this is that screen's rate
    // and not the battle's.
    static int runningSteps() {
        return ng::Director::getInstance()->getRunningScene()->getStepsPerFrame();
    }

    bool hasResultDialog() const {
        for (ng::Node* child : battle->getChildren()) {
            if (dynamic_cast<ScoreDialog*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SpeedButtonTest, TheButtonSitsBesideThePauseButtonAndTogglesTheSpeed) {
    startBattle(1, quietField);
    runUntilReady();
    ng::Sprite* button = battle->getSpeedButton()->getSprite();
    EXPECT_EQ(button->getName(), SpeedButton::kName);
    ng::Rect pause = battle->getState().pauseButton.get()->getBoundingBox();
    ng::Rect speed = button->getBoundingBox();
    EXPECT_GT(speed.getMinX(), pause.getMaxX());
    EXPECT_NEAR(speed.getMaxY(), pause.getMaxY(), 1);
    EXPECT_NEAR(elapsedOver(3), 3 * kFrame, 1e-5);

    tapSpeed();
    EXPECT_EQ(battle->getSpeedButton()->getSpeed(), 2);
    EXPECT_EQ(runningSteps(), 2);
    // Three frames of two steps each give six steps of battle time.
    EXPECT_NEAR(elapsedOver(3), 6 * kFrame, 1e-5);
    EXPECT_EQ(profile().getBattleSpeed(), 2);

    tapSpeed();
    EXPECT_EQ(runningSteps(), 1);
    EXPECT_NEAR(elapsedOver(3), 3 * kFrame, 1e-5);
    EXPECT_EQ(profile().getBattleSpeed(), 1);

    auto toggles = events("speed");
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0]["speed"], 2);
    EXPECT_EQ(toggles[1]["speed"], 1);
    EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "the button's touches fired nothing";
}

TEST_F(SpeedButtonTest, ABattleStartsAtTheKeptChoiceUnlessTheRunSetsItsOwn) {
    struct Case {
        int kept;
        std::optional<int> run;
        int expected;
    };
    // An empty run value falls back to the kept choice. In {2, 1, 1} the run's x1 wins over the
    // kept x2, and the kept 2 must still be there afterwards.
    const Case cases[] = {{2, std::nullopt, 2}, {1, std::nullopt, 1}, {2, 1, 1}, {1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", run " << c.run.value_or(0));
        profile().setBattleSpeed(c.kept);
        profile().setRunBattleSpeed(c.run);
        startBattle(1, quietField);
        EXPECT_EQ(battle->getSpeedButton()->getSpeed(), c.expected);
        EXPECT_EQ(runningSteps(), c.expected);
        // The last event is the one this pass of the loop logged.
        EXPECT_EQ(events("battle_start").back()["speed"], c.expected);
        EXPECT_EQ(profile().getBattleSpeed(), c.kept);
        ng::Director::getInstance()->reset();
    }
}

// The pause dialog and the guide stand the battle still at x2 as at x1 and run at x1
// themselves; the battle comes back at x2. Its end leaves the result dialog at x1.
TEST_F(SpeedButtonTest, PauseGuideAndTheResultDialogStopDoubleSpeed) {
    profile().setBattleSpeed(2);
    startBattle(1, quietField);
    runUntilReady();
    tap(kPauseButton);
    ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_EQ(runningSteps(), 1);
    EXPECT_EQ(elapsedOver(30), 0);
    tap(kResumeButton);
    // The battle is the running screen again only once a frame has gone by.
    runFrames(1);
    EXPECT_EQ(runningScreen<GameScene>(), battle);
    EXPECT_NEAR(elapsedOver(3), 6 * kFrame, 1e-5);

    emptyScript(*battle);
    // The frame limit keeps a battle that never ends from hanging the test; the assertion after
    // the loop reports it.
    for (int frame = 0; frame < 200 && !battle->getState().ended; ++frame) {
        runFrames(1);
    }
    ASSERT_TRUE(battle->getState().ended);
    EXPECT_EQ(runningSteps(), 1);
    ASSERT_TRUE(hasResultDialog());
    tapSpeed();
    EXPECT_EQ(runningSteps(), 1) << "an ended battle stays at x1";
    // The x2 came from the profile and the late tap changed nothing, so no toggle was logged in
    // the whole test.
    EXPECT_TRUE(events("speed").empty());
}

TEST_F(SpeedButtonTest, TheGuideOpenedInAStepStopsTheFramesSecondStep) {
    profile().setBattleSpeed(2);
    profile().setHornNumber(ItemId::kHornSummon, 1);
    startBattle(3, quietField);
    for (int frame = 0; frame < 200 && runningScreen<GameScene>() == battle; ++frame) {
        runFrames(1);
    }
    ASSERT_NE(runningScreen<GameScene>(), battle) << "the horn guide opened";
    float opened = battle->getState().clocks.elapsed;
    EXPECT_EQ(elapsedOver(20), 0);
    EXPECT_EQ(runningSteps(), 1);
    // The guide opens in the step that reaches its moment, and no step follows it in that frame.
    float moment = 0;
    int steps = 0;
    // Adds up kFrame in floats one step at a time, as the clock does, so that rounding matches and
    // the exact comparison below can hold; 2.0f itself might differ slightly.
    while (moment < 2.0f) {
        moment += kFrame;
        ++steps;
    }
    EXPECT_EQ(opened, moment);
    // At x2, steps 1 and 2 make frame 1, steps 3 and 4 frame 2, so an odd count is a frame's first
    // step. With an even count the guide would open on the second step and the test would prove
    // nothing.
    EXPECT_EQ(steps % 2, 1) << "the moment falls on a frame's first step, so a second would show";
}

TEST_F(SpeedButtonTest, TheGuidedFirstBattleHasNoButtonAndRunsAtOne) {
    profile().setBattleSpeed(2);
    startBattle(500);
    // The kept x2 is set first to show that this battle ignores it.
    EXPECT_EQ(battle->getSpeedButton(), nullptr);
    EXPECT_EQ(battle->getState().speedButton.get(), nullptr);
    EXPECT_EQ(runningSteps(), 1);
}

}  // namespace

}  // namespace nestguard
