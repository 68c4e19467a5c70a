/*
 * Opens the home screen at a chosen unlocked level, touches what stands on it and checks what
 * follows. The fixture's open() writes the level into the profile and runs the scene; helpers then
 * find nodes by tag under the screen's root and tap their middles in world space. Results are read
 * back from the running layer's type, the recorded label, dialog and sound events, and the
 * skeletons' current movements. A change of screen is checked after a further frame, and timed
 * behaviour by counting frames at 60 a second. Profile flags, settings and replaced asset files
 * have to be in place before open(), because the tests look at how the screen comes up with them.
 */
#include "game/shell/MainScene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/audio/SilentBackend.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/Text.h"
#include "game/battle/GameScene.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/LevelScene.h"
#include "game/shell/QuitDialog.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/Horn.h"
#include "game/shops/ShopScene.h"
#include "support/GameTest.h"
#include "support/GuideRingRule.h"
#include "support/ScratchFolder.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// "在第16关后解锁" as the label shows it.
const std::string kLockMessage =
    "\xe5\x9c\xa8\xe7\xac\xac"
    "16"
    "\xe5\x85\xb3\xe5\x90\x8e\xe8\xa7\xa3\xe9\x94\x81";

// The crow's "flyin" lasts 45 frames of 30 a second: it is perched after 1.5 s.
constexpr int kPerchFrames = 95;

class MainSceneTest : public GameTest {
protected:
    // Some tests install host callbacks, and one of these refers to a local variable of its test.
    // Clearing the bridge first keeps them from outliving that test and from reaching the one that
    // expects no host exit.
    void TearDown() override {
        ng::HostBridge::clear();
        GameTest::TearDown();
    }

    // Sets the level before the scene is created, so the screen is built for it. A wrong layer is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value;
    // callers therefore have to check for null themselves.
    MainScene* open(int unlockedLevel) {
        PlayerProfile::getInstance()->setUserGameLevel(unlockedLevel);
        runScene(MainScene::createScene());
        auto* screen = dynamic_cast<MainScene*>(runningLayer());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static ng::Node* runningLayer() {
        ng::Scene* running = ng::Director::getInstance()->getRunningScene();
        return running == nullptr || running->getChildren().empty() ? nullptr
                                                                    : running->getChildren()[0];
    }

    // Where a finger lands on the middle of `node`.
    static ng::Vec2 centreOf(const ng::Node* node) {
        // The middle is taken in the node's own space and then converted: a node of 100 by 40
        // gives (50, 20) before the conversion, wherever its parents stand.
        ng::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    static ng::Node* tagged(const MainScene* screen, int tag) {
        return screen->getRoot()->getChildByTag(tag);
    }
    // The tag names the holder node; the skeleton itself is its "armature" component. A component
    // of another type comes back as null.
    static ng::Armature* skeleton(const MainScene* screen, int tag) {
        return dynamic_cast<ng::Armature*>(
            ng::SceneNode::getComponent(tagged(screen, tag), "armature"));
    }
    static ng::Sprite* picture(const MainScene* screen, int tag) {
        return dynamic_cast<ng::Sprite*>(
            ng::SceneNode::getComponent(tagged(screen, tag), "sprite"));
    }
    // Works in two steps: the menu node is found under the root, then the button by its own tag
    // inside that node's "ui" component. A button's tag is thus not looked up under the root.
    static ng::Node* button(const MainScene* screen, int tag) {
        return ng::Helper::seekWidgetByTag(
            ng::SceneNode::getComponent(tagged(screen, MainScene::kMenuNode), "ui"), tag);
    }
    void tapNode(const ng::Node* node) { tap(centreOf(node)); }

    // Taps each of `nodes` in turn; false as soon as one of them leads off the home screen.
    bool staysAfterTapping(const MainScene* screen, const std::vector<ng::Node*>& nodes) {
        for (ng::Node* node : nodes) {
            tapNode(node);
            runFrames(1);
            // Compares addresses without using the old screen. Going on after a change would tap
            // nodes that belong to a screen already replaced.
            if (runningLayer() != screen) {
                return false;
            }
        }
        return true;
    }
    std::vector<ng::Node*> menuButtons(const MainScene* screen) const {
        return {button(screen, MainScene::kLevelsButton), button(screen, MainScene::kEndlessButton),
                button(screen, MainScene::kWeaponShopButton)};
    }

    // Counts the recorded label events with exactly this text, so a caller interested in one step
    // has to compare the count before and after it. An event without a text counts as an empty
    // one.
    std::size_t labelsShown(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& label : events("label")) {
            count += label.value("text", "") == text ? 1 : 0;
        }
        return count;
    }
};

enum class Opens { Nothing, Shop, HornShop, Chooser, LockMessage, Endless, Levels };

// What a tap on one entrance did: the screen that took over, or the lock message.
Opens outcome(ng::Node* layer, std::size_t lockMessages) {
    if (dynamic_cast<ShopScene*>(layer) != nullptr) {
        return Opens::Shop;
    }
    if (dynamic_cast<ChoseShop*>(layer) != nullptr) {
        return Opens::Chooser;
    }
    if (dynamic_cast<Horn*>(layer) != nullptr) {
        return Opens::HornShop;
    }
    if (dynamic_cast<LevelScene*>(layer) != nullptr) {
        return Opens::Levels;
    }
    // Level 0 is the endless battle. A battle at another level comes out as Nothing; where Nothing
    // is expected, the caller's check that the home screen still runs catches it.
    if (auto* battle = dynamic_cast<GameScene*>(layer); battle != nullptr) {
        return battle->getLevel() == 0 ? Opens::Endless : Opens::Nothing;
    }
    // The message counts only when none of the known screens has taken over, so a new screen
    // outranks a label shown on the way.
    return lockMessages > 0 ? Opens::LockMessage : Opens::Nothing;
}

enum class Entrance { HornShop, ChestShop, Levels, Endless, WeaponShop };

TEST_F(MainSceneTest, EntrancesOpenWithTheUnlockedLevel) {
    struct Case {
        int level;
        Entrance entrance;
        Opens expected;
    };
    // The rows stand on both sides of each threshold: the horn shop opens from level 3 (2 and 3),
    // the chest shop from 4 (3 and 4) and the endless battle from 17 (16 and 17). Levels and the
    // weapon shop are tried at both ends. A locked endless battle answers with a message, the
    // locked shops with nothing.
    const Case cases[] = {
        {2, Entrance::HornShop, Opens::Nothing},    {2, Entrance::ChestShop, Opens::Nothing},
        {2, Entrance::Endless, Opens::LockMessage}, {2, Entrance::Levels, Opens::Levels},
        {2, Entrance::WeaponShop, Opens::Shop},     {3, Entrance::HornShop, Opens::HornShop},
        {3, Entrance::ChestShop, Opens::Nothing},   {4, Entrance::HornShop, Opens::HornShop},
        {4, Entrance::ChestShop, Opens::Chooser},   {16, Entrance::Endless, Opens::LockMessage},
        {16, Entrance::ChestShop, Opens::Chooser},  {17, Entrance::Endless, Opens::Endless},
        {17, Entrance::Levels, Opens::Levels},      {17, Entrance::WeaponShop, Opens::Shop},
    };
    for (const Case& c : cases) {
        // The entrance is printed as its position in the enum, so "entrance 1" is the chest shop.
        SCOPED_TRACE("level " + std::to_string(c.level) + ", entrance " +
                     std::to_string(static_cast<int>(c.entrance)));
        MainScene* screen = open(c.level);
        ASSERT_NE(screen, nullptr);
        // Taken after the screen is open, so neither earlier rows nor the opening itself count
        // towards this tap.
        std::size_t lockBefore = labelsShown(kLockMessage);
        switch (c.entrance) {
            case Entrance::HornShop:
                // A locked horn shop is invisible but its picture is still there, so the tap below
                // lands where it would show and proves that hiding it also disables it.
                EXPECT_EQ(picture(screen, MainScene::kHornNode)->getOpacity(),
                          c.level >= 3 ? 255 : 0);
                tapNode(picture(screen, MainScene::kHornNode));
                break;
            case Entrance::ChestShop:
                // The sign has to exist below level 4 too, where it is merely transparent.
                ASSERT_NE(screen->getChestShopSign(), nullptr);
                EXPECT_EQ(screen->getChestShopSign()->getOpacity(), c.level >= 4 ? 255 : 0);
                tapNode(screen->getChestShopSign());
                break;
            case Entrance::Levels:
                tapNode(button(screen, MainScene::kLevelsButton));
                break;
            case Entrance::Endless:
                tapNode(button(screen, MainScene::kEndlessButton));
                break;
            case Entrance::WeaponShop:
                tapNode(button(screen, MainScene::kWeaponShopButton));
                break;
        }
        // The running layer is read one frame after the tap, once a change of scene has taken
        // effect.
        runFrames(1);
        EXPECT_EQ(outcome(runningLayer(), labelsShown(kLockMessage) - lockBefore), c.expected);
        if (c.expected == Opens::Nothing || c.expected == Opens::LockMessage) {
            EXPECT_EQ(runningLayer(), screen) << "stays on the home screen";
        }
    }
}

TEST_F(MainSceneTest, NoGuidedStepWithoutTheTutorial) {
    // Levels 3, 4, 5 and 17 do show a ring in the guided tests below; the difference is that the
    // need-lead flag is not set here.
    for (int level : {3, 4, 5, 13, 17}) {
        MainScene* screen = open(level);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getGuideRing(), nullptr) << "level " << level;
    }
}

// The landscape stands still under a guided step: seconds later the cloud still stands at 40 %
// of the width.
void expectFrozen(MainScene* screen) {
    // Runs no frames itself: callers first let 300 pass, which is 5 s, or the check would hold for
    // a moving cloud as well.
    ng::Node* cloud = screen->getRoot()->getChildByTag(MainScene::kCloudNode);
    // The expected place scales with the view: a visible size of 1000 by 600 puts the cloud at
    // (400, 450).
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    EXPECT_THAT(cloud->getPosition(), Vec2Near({0.4f * visible.width, 0.75f * visible.height}));
}

TEST_F(MainSceneTest, GuidedStepToTheChestShopLeavesOnlyTheSignUsable) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    // Set before the screen opens, since the ring is already expected when open() returns.
    resources->setNeedLead(true);
    MainScene* screen = open(4);
    ASSERT_NE(screen, nullptr);
    runFrames(300);
    expectFrozen(screen);
    ASSERT_NE(screen->getGuideRing(), nullptr);
    ng::Sprite* sign = screen->getChestShopSign();
    ASSERT_NE(sign, nullptr);
    // Both positions are compared as they stand, which works because the ring and the sign are
    // placed in the same space.
    EXPECT_THAT(screen->getGuideRing()->getPosition(), Vec2Near(sign->getPosition()));
    // The rule's check gets a callback that advances one frame, so it can watch the ring over time
    // without knowing the fixture.
    expectGuideRingRule(*screen->getGuideRing(), *sign, [this] { runFrames(1); });

    std::vector<ng::Node*> inert = menuButtons(screen);
    inert.push_back(picture(screen, MainScene::kHornNode));
    inert.push_back(skeleton(screen, MainScene::kEggNode));
    ASSERT_TRUE(staysAfterTapping(screen, inert))
        << "the buttons, the horn shop and the egg are inert";
    EXPECT_EQ(labelsShown(kLockMessage), 0u);
    // The egg's firing sound is named after its weapon, so no "0.ogg" means that weapon 0 was not
    // fired.
    EXPECT_EQ(audio().timesPlayed("0.ogg"), 0);

    tapNode(sign);
    runFrames(1);
    EXPECT_NE(dynamic_cast<ChoseShop*>(runningLayer()), nullptr);
    EXPECT_TRUE(resources->isNeedLead()) << "the shop the guide leads to clears the step";
}

TEST_F(MainSceneTest, GuidedStepToTheWeaponShopRaisesACopyOfItsButton) {
    PlayerProfile::getInstance()->setNeedLead(true);
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getGuideRing(), nullptr);
    ng::Node* weaponShop = button(screen, MainScene::kWeaponShopButton);
    // The button sits deeper, inside the menu layout, so its middle goes to world space and back
    // into the root's space before it is compared with the ring.
    EXPECT_THAT(screen->getGuideRing()->getPosition(),
                Vec2Near(screen->getRoot()->convertToNodeSpace(centreOf(weaponShop))));
    expectGuideRingRule(*screen->getGuideRing(), *weaponShop, [this] { runFrames(1); });
    runFrames(300);
    expectFrozen(screen);

    ASSERT_TRUE(staysAfterTapping(screen, {button(screen, MainScene::kLevelsButton),
                                           button(screen, MainScene::kEndlessButton)}));
    EXPECT_EQ(labelsShown(kLockMessage), 0u) << "the endless button is inert, not locked";

    tapNode(weaponShop);
    runFrames(1);
    EXPECT_NE(dynamic_cast<ShopScene*>(runningLayer()), nullptr);
}

TEST_F(MainSceneTest, GuidedStepToTheEndlessBattleIsShownOnce) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    resources->setNeedLead(true);
    MainScene* screen = open(17);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getGuideRing(), nullptr);
    ng::Node* endless = button(screen, MainScene::kEndlessButton);
    EXPECT_THAT(screen->getGuideRing()->getPosition(),
                Vec2Near(screen->getRoot()->convertToNodeSpace(centreOf(endless))));
    // Unlike the chest shop's step, which leaves the flag set for the shop to clear, this one is
    // used up by opening the screen. Step 16 is marked as visited at the same moment.
    EXPECT_FALSE(resources->isNeedLead()) << "cleared before any touch";
    EXPECT_TRUE(resources->isGotoShop(16));

    tapNode(endless);
    runFrames(1);
    auto* battle = dynamic_cast<GameScene*>(runningLayer());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 0);

    // The same level again, without setting the flag anew: a ring here would mean that the step
    // repeats.
    MainScene* again = open(17);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGuideRing(), nullptr);
}

TEST_F(MainSceneTest, GuidedStepToTheHornShopLeavesOnlyTheHornUsable) {
    PlayerProfile::getInstance()->setNeedLead(true);
    MainScene* screen = open(3);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getGuideRing(), nullptr);
    ng::Node* hornNode = tagged(screen, MainScene::kHornNode);
    // The ring is measured against the holder node, whose position is in the root's space, not
    // against the picture inside it, which takes the taps further down.
    EXPECT_THAT(screen->getGuideRing()->getPosition(), Vec2Near(hornNode->getPosition()));
    EXPECT_EQ(picture(screen, MainScene::kHornNode)->getOpacity(), 255);
    runFrames(300);
    expectFrozen(screen);

    std::vector<ng::Node*> inert = menuButtons(screen);
    inert.push_back(skeleton(screen, MainScene::kEggNode));
    ASSERT_TRUE(staysAfterTapping(screen, inert));
    EXPECT_EQ(audio().timesPlayed("0.ogg"), 0) << "the egg is inert";

    tapNode(picture(screen, MainScene::kHornNode));
    runFrames(1);
    EXPECT_NE(dynamic_cast<Horn*>(runningLayer()), nullptr);
}

TEST_F(MainSceneTest, ATouchScaresThePerchedCrowOffAndItComesBack) {
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    ng::Armature* crow = skeleton(screen, MainScene::kCrowNode);
    // Worked out once and reused for the later taps, so they hit the perch even while the crow's
    // animation moves it.
    ng::Vec2 perch = centreOf(crow);

    tap(perch);
    EXPECT_EQ(crow->getAnimation()->getCurrentMovementID(), "flyin")
        << "a crow still flying in is not scared";

    // 1.5 s are 90 frames; the 5 extra ones make sure that the movement is over.
    runFrames(kPerchFrames);
    ng::Sprite* markA = picture(screen, 10019);
    EXPECT_EQ(markA->getOpacity(), 255) << "perched: its marks show";
    tap(perch);
    EXPECT_EQ(crow->getAnimation()->getCurrentMovementID(), "flyout");
    EXPECT_EQ(audio().timesPlayed("wuyajiao.ogg"), 1);
    EXPECT_EQ(markA->getOpacity(), 0);

    // The crow is still in "flyout" here, so the count of its cries has to stay at 1.
    tap(perch);
    EXPECT_EQ(audio().timesPlayed("wuyajiao.ogg"), 1) << "a crow in flight is not scared again";

    runFrames(4 * 60);
    EXPECT_EQ(crow->getAnimation()->getCurrentMovementID(), "flyin") << "back 4 s later";
    // Being back in "flyin" is not enough: the crow has to land again before a touch can scare it.
    runFrames(kPerchFrames);
    tap(perch);
    EXPECT_EQ(audio().timesPlayed("wuyajiao.ogg"), 2) << "and can be scared again";
}

TEST_F(MainSceneTest, TheEggFiresItsWeaponWithItsSound) {
    for (int weapon = 0; weapon <= 4; ++weapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        PlayerProfile::getInstance()->setCurWeapon(weapon);
        MainScene* screen = open(5);
        ASSERT_NE(screen, nullptr);
        ng::Armature* egg = skeleton(screen, MainScene::kEggNode);
        EXPECT_EQ(egg->getBone("Layer24")->getDisplayIndex(), weapon) << "holds its weapon";
        std::string sound = std::to_string(weapon) + ".ogg";
        // Counted relative to now, so sounds played earlier do not disturb the check.
        long before = audio().timesPlayed(sound);

        // The phases are sent separately because the shot belongs to the start of the touch: the
        // sound is checked before any frame runs and before the finger lifts.
        touch(ng::TouchPhase::Began, centreOf(egg));
        EXPECT_EQ(audio().timesPlayed(sound), before + 1);
        runFrames(1);
        // The movement's name is '0', the weapon's digit and '1': weapon 3 fires with "031".
        std::string firing(1, '0');
        firing += std::to_string(weapon);
        firing += '1';
        EXPECT_EQ(egg->getAnimation()->getCurrentMovementID(), firing);
        touch(ng::TouchPhase::Ended, centreOf(egg));
        // 0.7 s are 42 frames, so 45 more after the first one lie just past the end of the shot.
        runFrames(45);
        EXPECT_EQ(egg->getAnimation()->getCurrentMovementID(), "xunshi") << "0.7 s later";
    }
}

TEST_F(MainSceneTest, TouchingTheEggAlsoScaresThePerchedCrow) {
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    // Needed because a crow still flying in ignores touches; without the wait, the egg's touch
    // could not scare it.
    runFrames(kPerchFrames);
    tapNode(skeleton(screen, MainScene::kEggNode));
    EXPECT_EQ(skeleton(screen, MainScene::kCrowNode)->getAnimation()->getCurrentMovementID(),
              "flyout");
    EXPECT_EQ(audio().timesPlayed("wuyajiao.ogg"), 1);
}

TEST_F(MainSceneTest, TheEggIdlesBetweenAfraidAndSearching) {
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    ng::ArmatureAnimation* egg = skeleton(screen, MainScene::kEggNode)->getAnimation();
    // The movements the egg plays over 20 s, each with the frame it started in.
    std::vector<std::pair<std::string, int>> played{{egg->getCurrentMovementID(), 0}};
    // Samples once a frame for 1200 frames. Only a change of name adds an entry, so a movement
    // that restarts under the same name counts as one long stretch.
    for (int frame = 1; frame <= 20 * 60; ++frame) {
        runFrames(1);
        if (egg->getCurrentMovementID() != played.back().first) {
            played.emplace_back(egg->getCurrentMovementID(), frame);
        }
    }
    // Five is what even the slowest run reaches: with 271 frames afraid and 200 searching,
    // movements start near frames 0, 271, 471, 742 and 942, and the sixth would start after the
    // 1200 frames.
    ASSERT_GE(played.size(), 5u);
    // The last entry is left out because its end was not seen, so its length is unknown.
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        SCOPED_TRACE("movement " + std::to_string(i));
        int frames = played[i + 1].second - played[i].second;
        // The egg starts afraid and the two movements alternate, so even entries are "afraid" and
        // odd ones "xunshi". At 60 frames a second, 1 s to 4.5 s are 60 to 270 frames and 3.3 s
        // are 198; the bounds leave a frame or two for sampling.
        if (i % 2 == 0) {
            EXPECT_EQ(played[i].first, "afraid");
            EXPECT_GE(frames, 59) << "afraid for 1 s at least";
            EXPECT_LE(frames, 271) << "and 4.5 s at most";
        } else {
            EXPECT_EQ(played[i].first, "xunshi");
            EXPECT_NEAR(frames, 198, 2) << "3.3 s of searching";
        }
    }
}

// The back key is Escape on a desktop keyboard: it asks first, a second press takes the
// question back, and no other key does anything.
TEST_F(MainSceneTest, TheBackKeyAsksBeforeTheGameEndsAndOtherKeysDoNothing) {
    // The exit handed to the host ends the director, which lets the test read from isEnding()
    // whether the game was asked to stop.
    ng::DesktopHost::install((scratch() / "device-id").string(),
                             [] { ng::Director::getInstance()->end(); });
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    // Looks the dialog up afresh at each call. It goes away and comes back several times below, so
    // a pointer kept from an earlier press must not be used.
    auto dialog = [screen] {
        return dynamic_cast<QuitDialog*>(screen->getChildByName(QuitDialog::kName));
    };
    releaseKey(ng::KeyCode::Enter);
    releaseKey(ng::KeyCode::Other);
    EXPECT_EQ(dialog(), nullptr) << "other keys do nothing";

    releaseKey(ng::KeyCode::Back);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(ng::Director::getInstance()->isEnding());
    ASSERT_EQ(events("dialog").size(), 1u);
    EXPECT_EQ(events("dialog")[0].value("type", ""), "quit");
    // The dialog swallows touches: the levels button under it does not open.
    tapNode(button(screen, MainScene::kLevelsButton));
    runFrames(1);
    EXPECT_EQ(runningLayer(), screen);

    releaseKey(ng::KeyCode::Back);
    EXPECT_EQ(dialog(), nullptr) << "a second press takes the question back";
    releaseKey(ng::KeyCode::Back);
    ASSERT_NE(dialog(), nullptr);
    // "close" has the same effect as the second press: the dialog is gone and the game goes on.
    tapNode(ng::Helper::seekWidgetByName(dialog()->getPanel(), "close"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(ng::Director::getInstance()->isEnding());

    releaseKey(ng::KeyCode::Back);
    ASSERT_NE(dialog(), nullptr);
    tapNode(ng::Helper::seekWidgetByName(dialog()->getPanel(), "ok"));
    EXPECT_TRUE(ng::Director::getInstance()->isEnding());
}

TEST_F(MainSceneTest, TheQuitDialogsOkDoesNothingWithoutAHostExit) {
    MainScene* screen = open(5);
    ASSERT_NE(screen, nullptr);
    // No host is installed in this test, so the dialog opens but its "ok" has no exit to call, and
    // the home screen stays.
    releaseKey(ng::KeyCode::Back);
    auto* dialog = dynamic_cast<QuitDialog*>(screen->getChildByName(QuitDialog::kName));
    ASSERT_NE(dialog, nullptr);
    tapNode(ng::Helper::seekWidgetByName(dialog->getPanel(), "ok"));
    runFrames(1);
    EXPECT_FALSE(ng::Director::getInstance()->isEnding());
    EXPECT_EQ(runningLayer(), screen);
}

// A damaged install: a scene file that cannot be read, or one without the nodes the screen
// needs, leaves a still, empty home screen that nothing crashes and the back key still leaves
// (without the quit dialog's layout, at once).
TEST_F(MainSceneTest, ABrokenSceneFileLeavesAStillScreen) {
    int exits = 0;
    // The exit just counts instead of ending the director, so the second file can still be tried
    // in the same test.
    ng::DesktopHost::install((scratch() / "device-id").string(), [&exits] { ++exits; });
    // The first text is no JSON at all; the second parses, but its root has a size and no
    // children.
    const std::string files[] = {"not json", R"({"version": 1, "root": {"size": [1136, 640]}})"};
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        // Lives for one pass of the loop, so each file gets its own asset folder. It has to be
        // written before open(), which loads the scene from it.
        ScratchFolder assets{ScratchFolder::kAssets};
        assets.write("mainscene.json", text);
        MainScene* screen = open(5);
        ASSERT_NE(screen, nullptr);
        // Fixed points are tapped because there are no nodes whose middle could be asked for.
        tap({560, 100});
        tap({960, 320});
        runFrames(60);
        EXPECT_EQ(runningLayer(), screen);
        int before = exits;
        // With no dialog to ask the question, a single press has to call the exit exactly once,
        // without waiting for a frame.
        releaseKey(ng::KeyCode::Back);
        EXPECT_EQ(exits, before + 1);
    }
}

TEST_F(MainSceneTest, AFreshProfileReachingTheHomeScreenLeavesTheFirstBattleBehind) {
    // Opening the screen raises level 0 to 1, and a profile at level 1 is one that the splash
    // sends to the main scene instead of the first battle.
    ASSERT_NE(open(0), nullptr);
    EXPECT_EQ(PlayerProfile::getInstance()->getUserGameLevel(), 1);
}

TEST_F(MainSceneTest, TheEndlessRecordStandsUnderTheEndlessButtonOnceThereIsOne) {
    for (int record : {0, 4}) {
        SCOPED_TRACE(testing::Message() << "record " << record);
        // Written before the screen opens, so the line is filled from it; a stored 0 means that
        // there is no record yet.
        ng::SettingsStore::getInstance()->setIntegerForKey("endlessRecord", record);
        MainScene* screen = open(17);
        ASSERT_NE(screen, nullptr);
        ng::Widget* endless = ng::Helper::seekWidgetByName(screen, "endless");
        ASSERT_NE(endless, nullptr);
        auto* line = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(endless, "record"));
        ASSERT_NE(line, nullptr);
        if (record == 0) {
            EXPECT_EQ(line->getString(), "");
        } else {
            // Looks just for the number, so the wording around it may change.
            EXPECT_NE(line->getString().find("4"), std::string::npos) << line->getString();
        }
        // Drops the running scene, so the second record is shown by a screen built from scratch.
        ng::Director::getInstance()->reset();
    }
}

}  // namespace

}  // namespace nestguard
