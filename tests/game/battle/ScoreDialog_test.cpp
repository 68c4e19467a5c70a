/*
 * Checks the dialog that closes or interrupts a battle: what it pays into the profile, how it
 * shows earnings and drops, and where its buttons lead. Some tests create the dialog directly with
 * chosen numbers on an empty scene; others let a real battle open it by winning an empty script or
 * by a tap on the pause button. Buttons are pressed by touches on the screen, after the pop-up has
 * finished, and the outcome is read from the running scene. The profile, the chosen level and the
 * weapon parts are shared singletons, so a loop over cases sets the values it depends on again
 * before each dialog.
 */
#include "game/battle/ScoreDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/PauseScene.h"
#include "game/foundation/LevelChoice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/WeaponParts.h"
#include "game/shell/LevelScene.h"
#include "game/shell/MainScene.h"
#include "support/BattleSceneTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

constexpr ng::Vec2 kPauseButton{43, 597};
// Long enough for the dialog to have popped up to its full size.
constexpr int kPopUpFrames = 40;

class ScoreDialogTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }

    // A dialog made the way the battle makes it, on a running screen of its own.
    ScoreDialog* openDialog(int score, int gold, int diamond, ScoreType type, int level,
                            const std::vector<int>& drops) {
        // The scene is put on screen first. The payment is already made when this returns, before
        // a further frame has run, so a test must set up the profile before the call.
        ng::Scene* scene = ng::Scene::create();
        runScene(scene);
        ScoreDialog* dialog = ScoreDialog::create(score, gold, diamond, type, level, drops);
        // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a
        // value.
        EXPECT_NE(dialog, nullptr);
        scene->addChild(dialog);
        return dialog;
    }

    // The newest level `level` won by the battle itself: its script is empty from the start.
    ScoreDialog* winBattle(int level) {
        // Making the level the newest one turns the win into a first clear, which is what moves
        // the newest level on.
        profile().setUserGameLevel(level);
        startBattle(level, emptyScript);
        return awaitDialog();
    }

    // The dialog the running battle opens, once it has popped up.
    ScoreDialog* awaitDialog() {
        // Waits at most 300 frames, or 5 s; if no dialog has come by then the result is nullptr,
        // which the callers assert on.
        for (int frame = 0; frame < 300 && dialogOf(battle) == nullptr; ++frame) {
            runFrames(1);
        }
        runFrames(kPopUpFrames);
        return dialogOf(battle);
    }

    // Looks at direct children only, so the caller has to name the right host: the battle for a
    // result, the running scene for the pause dialog.
    static ScoreDialog* dialogOf(ng::Node* host) {
        for (ng::Node* child : host->getChildren()) {
            if (auto* dialog = dynamic_cast<ScoreDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Searches in two steps because the panels share widget names: "return" and "gold", for
    // instance, each occur in more than one of them. A search from the root could find the one in
    // a hidden panel.
    static ng::Widget* child(const ScoreDialog& dialog, const char* panel, const char* name) {
        return ng::Helper::seekWidgetByName(ng::Helper::seekWidgetByName(dialog.getPanel(), panel),
                                            name);
    }

    // Touches the button where it stands on the screen, so a button that does not react to a touch
    // fails the test. The dialog has to be at its full size by then.
    void press(const ScoreDialog& dialog, const char* panel, const char* name) {
        ng::Widget* button = child(dialog, panel, name);
        ASSERT_NE(button, nullptr) << panel << "/" << name;
        tap(centreOnScreen(*button));
        runFrames(1);  // the scene change takes effect
    }

    // The pictures the dialog shows beside its layout, in the order it added them.
    static std::vector<ng::ImageView*> dropImages(const ScoreDialog& dialog) {
        // Only direct children count, which leaves out the pictures that belong to the layout
        // inside the panel.
        std::vector<ng::ImageView*> found;
        for (ng::Node* node : dialog.getChildren()) {
            if (auto* image = dynamic_cast<ng::ImageView*>(node)) {
                found.push_back(image);
            }
        }
        return found;
    }

    // An empty frame, or one whose first child is no picture, gives an empty string, so the
    // comparison in the test fails with a readable message.
    static std::string pictureInFrame(const ng::ImageView& frame) {
        if (frame.getChildren().empty()) {
            return "";
        }
        auto* picture = dynamic_cast<ng::ImageView*>(frame.getChildren()[0]);
        return picture == nullptr ? "" : picture->getImage();
    }
};

TEST_F(ScoreDialogTest, TheEarningsCountUpBySixtiethsAndStopAtTheirValue) {
    struct Case {
        ScoreType type;
        const char* panel;
        int gold;
        int diamond;
        std::vector<int> goldShown;  // as it opens, then after each frame
    };
    // After n steps n sixtieths of the value are shown, rounded down, and opening counts as the
    // first step. For 119 that is 119/60 = 1, 238/60 = 3, 357/60 = 5 and 476/60 = 7. Adding a
    // rounded step of 1 each time would show 1, 2, 3, 4 instead.
    const std::vector<Case> cases = {
        {ScoreType::Win, "win", 119, 0, {1, 3, 5, 7}},
        {ScoreType::Endless, "endless", 0, 61, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ScoreDialog* dialog = openDialog(3, c.gold, c.diamond, c.type, 5, {});
        std::vector<int> shown{dialog->getShownGold()};
        for (std::size_t frame = 1; frame < c.goldShown.size(); ++frame) {
            runFrames(1);
            shown.push_back(dialog->getShownGold());
        }
        EXPECT_EQ(shown, c.goldShown);
        // With the steps already taken this goes past the sixtieth, so it also shows that the
        // count stops at the value and does not run over it.
        runFrames(60);
        EXPECT_EQ(dialog->getShownGold(), c.gold);
        EXPECT_EQ(dialog->getShownDiamond(), c.diamond);
        auto* gold = dynamic_cast<ng::Text*>(child(*dialog, c.panel, "gold"));
        auto* diamond = dynamic_cast<ng::Text*>(child(*dialog, c.panel, "diamond"));
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(diamond, nullptr);
        EXPECT_EQ(gold->getString(), std::to_string(c.gold));
        EXPECT_EQ(diamond->getString(), std::to_string(c.diamond));
    }
    // The loop's last dialog, the endless one opened with a score of 3, is still on screen here.
    auto* kills = dynamic_cast<ng::TextBMFont*>(
        child(*dialogOf(ng::Director::getInstance()->getRunningScene()), "endless", "kills"));
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->getString(), "3 Kills !");
}

TEST_F(ScoreDialogTest, OnlyAWonOrEndlessBattleIsCreditedWithItsDropsAndOnlyTheShownPanel) {
    struct Case {
        ScoreType type;
        const char* panel;
        bool credited;
    };
    const Case cases[] = {{ScoreType::Win, "win", true},
                          {ScoreType::Loss, "loss", false},
                          {ScoreType::Endless, "endless", true},
                          {ScoreType::Pause, "pause", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Set again for each case, since a credited case before it has changed these values.
        profile().setUserGameLevel(8);
        profile().setUserGold(1000);
        profile().setUserDiamond(10);
        profile().setUserWeaponLevel(1, 5);  // the shotgun is owned
        WeaponParts::getInstance()->setWeaponParts(2, 3, nullptr);
        // Weapon 3 has its full number of parts, so one more of them is paid in gold just as for
        // the owned weapon 1. Weapon 2, with three parts, still takes a fourth.
        WeaponParts::getInstance()->setWeaponParts(
            3, WeaponParts::getInstance()->getWeaponTotalParts(3), nullptr);
        profile().setHornNumber(103, 1);
        // Messages are counted from here, so that only those the dialog adds are compared.
        std::size_t labels = events("label").size();

        // Parts 1 and 3 turn into gold, part 2 and horn 103 are added to what the player has, and
        // 999 changes none of the values checked.
        ScoreDialog* dialog = openDialog(0, 150, 4, c.type, 7, {1, 2, 3, 103, 999});
        ASSERT_NE(dialog, nullptr);
        // A part of an owned or complete weapon is paid as 2,000 gold, with a message each.
        EXPECT_EQ(profile().getUserGold(), c.credited ? 1000 + 150 + 2 * 2000 : 1000);
        EXPECT_EQ(profile().getUserDiamond(), c.credited ? 14 : 10);
        EXPECT_EQ(WeaponParts::getInstance()->getWeaponParts(2), c.credited ? 4 : 3);
        EXPECT_EQ(profile().getHornNumber(103), c.credited ? 2 : 1);
        EXPECT_EQ(events("label").size() - labels, c.credited ? 2u : 0u);
        EXPECT_EQ(events("dialog").back()["type"], c.panel);
        for (const char* panel : {"win", "loss", "endless", "pause"}) {
            ng::Widget* shown = ng::Helper::seekWidgetByName(dialog->getPanel(), panel);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->isVisible(), panel == std::string(c.panel)) << panel;
        }
        // 70 frames outlast the sixty steps of the count, which must only show the gold and not
        // pay it a second time.
        runFrames(70);
        EXPECT_EQ(profile().getUserGold(), c.credited ? 5150 : 1000) << "credited once";
    }
}

TEST_F(ScoreDialogTest, TheFirstTwoDropsPopUpAtTheirPlaceAHornAloneAPartInAFrame) {
    struct Case {
        std::vector<int> drops;
        std::vector<std::string> shown;  // picture of each image, or of the one in its frame
        std::vector<float> scales;
        bool firstFramed;
    };
    // The third case has three drops but expects two pictures: horn 102 is left out.
    const Case cases[] = {
        {{103, 2}, {"horn_ice.png", "machineGun.png"}, {0.5f, 1.0f}, false},
        {{4}, {"Lazer.png"}, {1.0f}, true},
        {{1, 101, 102}, {"ShotGun.png", "horn1.png"}, {1.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown[0]);
        ScoreDialog* dialog = openDialog(0, 0, 0, ScoreType::Win, 7, c.drops);
        // The scales are compared below, so the pop-up has to be over first.
        runFrames(kPopUpFrames);
        std::vector<ng::ImageView*> images = dropImages(*dialog);
        ASSERT_EQ(images.size(), c.shown.size());
        // One drop in the middle of the row, two side by side around it.
        EXPECT_EQ(images[0]->getPosition(),
                  images.size() > 1 ? ng::Vec2(665, 300) : ng::Vec2(740, 300));
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Only the first place can hold a bare picture. A second drop is framed whatever it
            // is, as horn 101 is in the third case, and then the drop's own picture is the frame's
            // child.
            bool framed = i > 0 || c.firstFramed;
            EXPECT_EQ(framed ? pictureInFrame(*images[i]) : images[i]->getImage(), c.shown[i]);
            if (framed) {
                EXPECT_EQ(images[i]->getImage(), "parts.png");
            }
            EXPECT_FLOAT_EQ(images[i]->getScaleX(), c.scales[i]);
        }
        if (images.size() > 1) {
            // 665 and 815 lie 75 to either side of 740, the place of a single drop.
            EXPECT_EQ(images[1]->getPosition(), ng::Vec2(815, 300));
        }
    }
}

TEST_F(ScoreDialogTest, TheFirstClearOfTheLastLevelHasNoNextAndKeepsLevelSixty) {
    // Cleared beforehand, so that the check below shows the win itself setting it.
    profile().setFinishLastLevel(false);
    ScoreDialog* dialog = winBattle(60);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getType(), ScoreType::Win);
    EXPECT_EQ(profile().getUserGameLevel(), 60);
    EXPECT_TRUE(profile().isFinishLastLevel());
    EXPECT_EQ(child(*dialog, "win", "next"), nullptr);
    ng::Widget* back = child(*dialog, "win", "return");
    ng::Widget* again = child(*dialog, "win", "again");
    ASSERT_NE(again, nullptr);
    // With "next" gone, "again" stands 450 to the right of "return".
    EXPECT_EQ(again->getPosition(), back->getPosition() + ng::Vec2(450, 0));
    EXPECT_FALSE(dropImages(*dialog).empty()) << "the last level's drops";

    press(*dialog, "win", "again");
    auto* replay = runningScreen<GameScene>();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->getLevel(), 60);
}

// Level 59 leads on to level 60; level 60 leads nowhere, whether cleared for the first time
// or again (a replay once kept "next", which started an empty level 61, then 62 ...).
TEST_F(ScoreDialogTest, OnlyTheLastLevelsWinHasNoNext) {
    struct Case {
        const char* name;
        int level;
        bool finishedBefore;
        int newestAfter;
        bool next;
    };
    const Case cases[] = {
        {"level 59", 59, false, 60, true},
        {"level 60 cleared first", 60, false, 60, false},
        {"level 60 replayed", 60, true, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A win on level 60 sets this flag, so each case has to put it back to its own starting
        // value.
        profile().setFinishLastLevel(c.finishedBefore);
        LevelChoice::getInstance()->choose(c.level);
        ScoreDialog* dialog = winBattle(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(profile().getUserGameLevel(), c.newestAfter);
        // The flag is required only of level 60; for level 59 the second half makes the check
        // pass.
        EXPECT_TRUE(profile().isFinishLastLevel() || c.level < 60);
        ng::Widget* next = child(*dialog, "win", "next");
        EXPECT_EQ(next != nullptr, c.next);
        if (next != nullptr) {
            press(*dialog, "win", "next");
            auto* following = runningScreen<GameScene>();
            ASSERT_NE(following, nullptr);
            EXPECT_EQ(following->getLevel(), c.level + 1);
        } else {
            ng::Widget* back = child(*dialog, "win", "return");
            ng::Widget* again = child(*dialog, "win", "again");
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->getPosition(), back->getPosition() + ng::Vec2(450, 0));
        }
    }
}

TEST_F(ScoreDialogTest, AFirstClearBeforeTheShopVisitLeavesOnlyTheWayToTheMainScene) {
    ScoreDialog* dialog = winBattle(2);
    ASSERT_NE(dialog, nullptr);
    // Clearing level 2 for the first time makes 3 the newest level, the state in which the player
    // is led to the shop.
    ASSERT_EQ(profile().getUserGameLevel(), 3);
    EXPECT_TRUE(profile().isNeedLead());
    // Both buttons are still in the panel, as press asserts, but a touch on them must leave the
    // same battle running.
    for (const char* name : {"again", "next"}) {
        press(*dialog, "win", name);
        EXPECT_EQ(runningScreen<GameScene>(), battle) << name << " does nothing";
    }
    // Sought in the whole layout and not in the "win" panel, which is also why it is tapped
    // directly below and not through press.
    ng::Widget* exit = ng::Helper::seekWidgetByName(dialog->getPanel(), "exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getPosition(), child(*dialog, "win", "return")->getPosition());
    // The arrow points down at the way out all through its bob, never at the earnings beside.
    ng::Node* arrow = static_cast<const ng::Node*>(dialog->getPanel())->getChildByName("arrow");
    ASSERT_NE(arrow, nullptr);
    // The button and the coin stand still, so their boxes are taken once; the arrow's is read
    // again in each frame.
    ng::Rect button = exit->getBoundingBox();
    ng::Rect coin = child(*dialog, "win", "icon_gold")->getBoundingBox();
    // Half a second of the bob, checked frame by frame.
    for (int frame = 0; frame < 30; ++frame) {
        ng::Rect box = arrow->getBoundingBox();
        EXPECT_NEAR(box.getMidX(), button.getMidX(), 0.5f);
        // The arrow's lower edge stays at or above the button's upper edge, with a gap of less
        // than 60.
        EXPECT_GE(box.getMinY(), button.getMaxY());
        EXPECT_LT(box.getMinY(), button.getMaxY() + 60) << "the arrow stays by its button";
        EXPECT_FALSE(box.intersectsRect(coin)) << "frame " << frame;
        runFrames(1);
    }
    tap(centreOnScreen(*exit));
    runFrames(1);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
}

TEST_F(ScoreDialogTest, NextStartsTheFollowingLevelAndMovesTheChosenLevelOn) {
    LevelChoice::getInstance()->choose(6);
    ScoreDialog* dialog = winBattle(6);
    ASSERT_NE(dialog, nullptr);
    // The newest level has already moved on with the win, before "next" is pressed; the chosen
    // level is checked only after the press.
    EXPECT_EQ(profile().getUserGameLevel(), 7);
    press(*dialog, "win", "next");
    auto* next = runningScreen<GameScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLevel(), 7);
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), 7);
}

TEST_F(ScoreDialogTest, ReturnLeadsFromEndlessToTheMainSceneAndFromAnyLevelToTheSelection) {
    struct Case {
        int level;
        ScoreType type;
        const char* panel;
        const char* button;
        bool toMainScene;
    };
    // Level 0 is the endless battle. Level 500, the guided one, goes to the level selection like a
    // numbered level, although its number lies far beyond the last of them.
    const Case cases[] = {
        {0, ScoreType::Endless, "endless", "return", true},
        {12, ScoreType::Loss, "loss", "return", false},
        {500, ScoreType::Win, "win", "return", false},
        {9, ScoreType::Win, "win", "return", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile().setUserGameLevel(20);  // no shop guidance
        ScoreDialog* dialog = openDialog(0, 10, 0, c.type, c.level, {});
        runFrames(kPopUpFrames);
        press(*dialog, c.panel, c.button);
        // Both scenes are checked in each case, so arriving at the wrong one fails twice.
        EXPECT_EQ(runningScreen<MainScene>() != nullptr, c.toMainScene);
        EXPECT_EQ(runningScreen<LevelScene>() != nullptr, !c.toMainScene);
    }
}

TEST_F(ScoreDialogTest, QuitInThePauseDialogLeavesTheBattleWithoutAResult) {
    // One endless battle and one ordinary level, because leaving them leads to different scenes.
    for (int level : {0, 4}) {
        SCOPED_TRACE(level);
        profile().setUserGold(300);
        startBattle(level, quietField);
        runUntilReady();
        // Gives the battle something to pay out: were it credited on quitting, the gold would be
        // 390 and not 300.
        battle->getState().rewards.earnedGold = 90;
        tap(kPauseButton);
        runFrames(kPopUpFrames);
        // The pause dialog belongs to the scene pushed over the battle, so it is looked for there
        // and not in the battle.
        ScoreDialog* dialog = dialogOf(ng::Director::getInstance()->getRunningScene());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getType(), ScoreType::Pause);
        press(*dialog, "pause", "quit");
        // A stack of one shows that the battle below has gone together with the pause scene.
        EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
        EXPECT_EQ(runningScreen<MainScene>() != nullptr, level == 0);
        EXPECT_EQ(runningScreen<LevelScene>() != nullptr, level != 0);
        EXPECT_EQ(profile().getUserGold(), 300);
        EXPECT_TRUE(events("battle_end").empty());
    }
}

}  // namespace

}  // namespace nestguard
