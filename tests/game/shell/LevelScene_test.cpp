/*
 * Drives the level selection screen by swipes, tabs, level buttons and keys, and checks which
 * chapter stands in the middle, which levels are open and which screen runs next. A test stores
 * the unlocked level and the chosen level first, because the screen reads both while it is
 * created. Input then goes through touches and keys, and frames are run until the panels have
 * settled. Chapters count from 0 in the code and levels from 1, with twelve levels to a chapter.
 * The level choice is shared beyond a single screen, so the fixture forgets it before and after a
 * test.
 */
#include "game/shell/LevelScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SceneReader.h"
#include "game/battle/GameScene.h"
#include "game/foundation/LevelChoice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/MainScene.h"
#include "support/GameTest.h"
#include "support/RenderTestKit.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

using ng::Vec2;

// A half second of panel moves takes 30 frames; one more lets the last callback run.
constexpr int kPanelMoveFrames = 32;
// Empty ground in the swipe area, clear of every button.
constexpr Vec2 kSwipeFrom{735, 400};

class LevelSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelChoice::getInstance()->forget();
    }
    void TearDown() override {
        LevelChoice::getInstance()->forget();
        GameTest::TearDown();
    }

    // Both values must be in place before createScene(). A chosen level of -1 stands for no
    // choice, and the highlight then falls on the newest unlocked level; open(60, 30) highlights
    // level 30 instead and centres chapter 3.
    LevelScene* open(int unlockedLevel, int chosenLevel = -1) {
        PlayerProfile::getInstance()->setUserGameLevel(unlockedLevel);
        LevelChoice::getInstance()->choose(chosenLevel);
        runScene(LevelScene::createScene());
        return screen<LevelScene>();
    }

    template <typename Screen>
    static Screen* screen() {
        // The screen is the first child of the running scene. The cast gives null when another
        // kind of screen runs, which is how the tests tell where the player has ended up.
        ng::Scene* running = ng::Director::getInstance()->getRunningScene();
        return running == nullptr || running->getChildren().empty()
                   ? nullptr
                   : dynamic_cast<Screen*>(running->getChildren()[0]);
    }

    static ng::Widget* widget(int tag) {
        // Searches the running level screen, so it may be called only while that screen is up.
        return ng::Helper::seekWidgetByTag(screen<LevelScene>(), tag);
    }
    // Level 13 gives chapter 12 / 12 = 1 and place 0; level 24 gives 23 / 12 = 1 and place 11.
    // Subtracting 1 first keeps the twelfth level in its own chapter.
    static ng::Button* levelButton(int level) {
        int chapter = (level - 1) / 12;
        return dynamic_cast<ng::Button*>(
            widget(LevelScene::levelButtonTag(chapter, (level - 1) % 12)));
    }
    static ng::CheckBox* box(int chapter) {
        return dynamic_cast<ng::CheckBox*>(widget(LevelScene::kFirstChapterBoxTag + chapter));
    }
    // Panel names count from 1, so chapter 0 is "rand1".
    static ng::Widget* panel(int chapter) {
        return ng::Helper::seekWidgetByName(screen<LevelScene>(),
                                            "rand" + std::to_string(chapter + 1));
    }
    // Converting the local middle to world space takes in the anchor and the scale of every
    // parent, so the result can be touched directly.
    static Vec2 centreOf(ng::Node* node) {
        ng::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A level counts as open only if its button takes touches, is enabled and bright, and its
    // holder is fully opaque; one of these alone would not do.
    static bool isOpen(int level) {
        ng::Button* button = levelButton(level);
        return button->isTouchEnabled() && button->isEnabled() && button->isBright() &&
               button->getParent()->getOpacity() == 255;
    }
    // The chapter whose panel stands in the middle slot; -1 when none does.
    static int middleChapter() {
        for (int c = 0; c < LevelScene::kChapters; ++c) {
            // Positions are compared exactly, so a panel still on its way to the slot does not
            // count.
            if (panel(c)->getPosition() == LevelScene::kSlotPositions[LevelScene::kMiddleSlot]) {
                return c;
            }
        }
        return -1;
    }
    // The level whose button carries the glow.
    static int highlightedLevel() {
        // Stays 0 when no button glows and turns to -1 for good once a second glow is found, so a
        // duplicate can never pass for a level.
        int found = 0;
        for (int level = 1; level <= 60; ++level) {
            for (ng::Node* child : levelButton(level)->getChildren()) {
                auto* sprite = dynamic_cast<ng::Sprite*>(child);
                // Only the end of the name is compared, so a folder in front of the file name does
                // not matter.
                if (sprite != nullptr && sprite->getTexture() != nullptr &&
                    sprite->getTexture()->getName().ends_with("backguang.png")) {
                    found = found == 0 ? level : -1;
                }
            }
        }
        return found;
    }

    // The move is reported twice, at the halfway point and at the end, before the finger lifts at
    // the end point.
    void swipe(Vec2 from, Vec2 by) { drag(from, {from + by * 0.5f, from + by}); }
    // The path must not be empty, since its last point is where the touch ends.
    void drag(Vec2 from, const std::vector<Vec2>& path) {
        touch(ng::TouchPhase::Began, from);
        for (Vec2 point : path) {
            touch(ng::TouchPhase::Moved, point);
        }
        touch(ng::TouchPhase::Ended, path.back());
    }
};

// The chapter expected in the middle is not listed, as it follows from `highlighted`: 37 gives 36
// / 12 = 3, the fourth chapter.
struct OpeningCase {
    int unlocked;
    int openLevels;
    int brightBoxes;
    int highlighted;
};

class LevelSceneOpening : public LevelSceneTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(LevelSceneOpening, OpensLevelsUpToTheUnlockedOneAndCentresItsChapter) {
    const OpeningCase& c = GetParam();
    ASSERT_NE(open(c.unlocked), nullptr);

    for (int level = 1; level <= 60; ++level) {
        EXPECT_EQ(isOpen(level), level <= c.openLevels) << "level " << level;
    }
    for (int chapter = 0; chapter < 5; ++chapter) {
        bool bright = chapter < c.brightBoxes;
        EXPECT_EQ(box(chapter)->isBright(), bright) << "chapter " << chapter + 1;
        EXPECT_EQ(box(chapter)->isTouchEnabled(), bright) << "chapter " << chapter + 1;
        // Several tabs may be bright, but just the one of the highlighted level's chapter is
        // selected.
        EXPECT_EQ(box(chapter)->isSelected(), chapter == (c.highlighted - 1) / 12);
        ng::Widget* lock = ng::Helper::seekWidgetByName(box(chapter), "lock");
        ASSERT_NE(lock, nullptr) << "chapter " << chapter + 1;
        EXPECT_EQ(lock->isVisible(), !bright) << "chapter " << chapter + 1 << " shows a lock";
    }
    EXPECT_EQ(highlightedLevel(), c.highlighted);
    EXPECT_EQ(middleChapter(), (c.highlighted - 1) / 12);
    for (int chapter = 0; chapter < 5; ++chapter) {
        // slotFor() takes the chapter asked about first and the one in the middle second.
        int slot = LevelScene::slotFor(chapter, (c.highlighted - 1) / 12);
        EXPECT_EQ(panel(chapter)->getPosition(), LevelScene::kSlotPositions[slot]);
    }
}

// A stored 0 behaves like 1. The pairs around 12 and 13 check the border between two chapters, 24
// and 37 the last and first level of a chapter, and 60 the very last level.
INSTANTIATE_TEST_SUITE_P(UnlockedLevels, LevelSceneOpening,
                         testing::Values(OpeningCase{0, 1, 1, 1}, OpeningCase{1, 1, 1, 1},
                                         OpeningCase{12, 12, 1, 12}, OpeningCase{13, 13, 2, 13},
                                         OpeningCase{24, 24, 2, 24}, OpeningCase{37, 37, 4, 37},
                                         OpeningCase{60, 60, 5, 60}));

TEST_F(LevelSceneTest, AFreshProfileIsRaisedToTheFirstLevel) {
    open(0);
    // Opening the screen writes the raised level back to the profile rather than just showing it.
    EXPECT_EQ(PlayerProfile::getInstance()->getUserGameLevel(), 1);
}

TEST_F(LevelSceneTest, TheCornerButtonsStandAtTheScreensCorners) {
    open(5);
    ng::Widget* back = widget(LevelScene::kBackButtonTag);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), screen<LevelScene>());
    // With the top right corner as anchor, the position 1136, 640 puts that corner of the button
    // exactly in the corner of the screen.
    EXPECT_EQ(back->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(back->getPosition(), Vec2(1136, 640));
    ng::Widget* sound = widget(LevelScene::kSoundButtonTag);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getPosition(), Vec2(1136, 0));
    EXPECT_FALSE(sound->isVisible());
    EXPECT_FALSE(sound->isEnabled());
}

// `chosen` is -1 for no earlier choice, and `middleAfter` counts chapters from 0.
struct SwipeCase {
    const char* what;
    int unlocked;
    int chosen;
    Vec2 from;
    Vec2 by;
    int middleAfter;
};

class LevelSceneSwipe : public LevelSceneTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(LevelSceneSwipe, ChangesChapterOnlyForALongVerticalSwipeOnTheRightOfTheScreen) {
    const SwipeCase& c = GetParam();
    open(c.unlocked, c.chosen);
    swipe(c.from, c.by);
    runFrames(kPanelMoveFrames);
    EXPECT_EQ(middleChapter(), c.middleAfter) << c.what;
    // The panels, the screen's own chapter and the selected tab must agree once the move is over,
    // or the next swipe would start from the wrong chapter.
    EXPECT_EQ(screen<LevelScene>()->getCurChapter(), c.middleAfter) << c.what;
    EXPECT_TRUE(box(c.middleAfter)->isSelected()) << c.what;
    EXPECT_FALSE(screen<LevelScene>()->isAnimating()) << c.what;
    for (int chapter = 0; chapter < 5; ++chapter) {
        EXPECT_EQ(panel(chapter)->getPosition(),
                  LevelScene::kSlotPositions[LevelScene::slotFor(chapter, c.middleAfter)])
            << c.what << ", chapter " << chapter + 1;
    }
}

// The y axis points up, so a downward swipe has a negative y. It counts from 100 points on, if it
// is taller than wide: {60, -120} passes, {-120, -120} does not. With level 13 unlocked chapter 1
// starts in the middle, so a result of 1 means that nothing moved. With 24 unlocked chapter 2 is
// still locked, while 25 with level 5 chosen starts at chapter 0 and may go up to 1.
INSTANTIATE_TEST_SUITE_P(
    Swipes, LevelSceneSwipe,
    testing::Values(
        SwipeCase{"down 150 brings the previous chapter", 13, -1, kSwipeFrom, {0, -150}, 0},
        SwipeCase{"down exactly 100 is enough", 13, -1, kSwipeFrom, {0, -100}, 0},
        SwipeCase{"down 99 is too short", 13, -1, kSwipeFrom, {0, -99}, 1},
        SwipeCase{"a slanted swipe still counts", 13, -1, kSwipeFrom, {60, -120}, 0},
        SwipeCase{"mostly horizontal", 13, -1, kSwipeFrom, {-150, -100}, 1},
        SwipeCase{"as wide as it is tall", 13, -1, kSwipeFrom, {-120, -120}, 1},
        SwipeCase{"began left of the swipe area", 13, -1, {250, 400}, {60, -150}, 1},
        SwipeCase{"ended below the screen", 13, -1, {700, 60}, {0, -150}, 1},
        SwipeCase{"up to an open chapter", 25, 5, kSwipeFrom, {0, 150}, 1},
        SwipeCase{"up to a locked chapter", 24, -1, kSwipeFrom, {0, 150}, 1},
        SwipeCase{"up past the last chapter", 60, -1, kSwipeFrom, {0, 150}, 4},
        SwipeCase{"down before the first chapter", 5, -1, kSwipeFrom, {0, -150}, 0}));

TEST_F(LevelSceneTest, ASwipeBegunOutsideIsNotMeasuredFromAnEarlierTouch) {
    open(13);
    // This touch begins inside the swipe area at 735, 450. Were its start kept, the next touch,
    // which begins outside but ends at 735, 250, would read as a downward swipe and bring chapter
    // 0.
    tap(kSwipeFrom + Vec2{0, 50});
    // Ends 200 points straight below the tap.
    swipe({250, 400}, {485, -150});
    runFrames(kPanelMoveFrames);
    EXPECT_EQ(middleChapter(), 1);
}

TEST_F(LevelSceneTest, ASwipeMovesOnlyThePanelsWhoseSlotChanges) {
    open(60, 30);  // chapter 3 in the middle
    swipe(kSwipeFrom, {0, 150});
    runFrames(1);
    EXPECT_TRUE(screen<LevelScene>()->isAnimating());
    // Chapter 0 is already in the first slot and has nowhere further to go, so it gets no action,
    // while the other four each shift by one slot.
    EXPECT_EQ(panel(0)->getNumberOfRunningActions(), 0u) << "slot 0 before and after";
    for (int chapter = 1; chapter < 5; ++chapter) {
        EXPECT_EQ(panel(chapter)->getNumberOfRunningActions(), 1u) << "chapter " << chapter + 1;
    }
    runFrames(kPanelMoveFrames);
    EXPECT_EQ(middleChapter(), 3);
}

TEST_F(LevelSceneTest, AChapterTabMovesAllFivePanelsAtOnce) {
    open(60, 1);
    runFrames(10);  // the current tab has slid out
    // Tab 1 is measured in its slid-out place and tab 4 at rest. That is why the checks below
    // expect tab 4 to gain 10 points and tab 1 to lose 10.
    Vec2 tab1 = box(0)->getPosition();
    Vec2 tab4 = box(3)->getPosition();
    tap(centreOf(box(3)));
    runFrames(1);
    // A single action on each panel shows that they go straight to their final slots instead of
    // passing through chapters 2 and 3.
    for (int chapter = 0; chapter < 5; ++chapter) {
        EXPECT_EQ(panel(chapter)->getNumberOfRunningActions(), 1u) << "chapter " << chapter + 1;
    }
    runFrames(kPanelMoveFrames);
    // Indexed by chapter: chapter 3 takes the middle slot 2, and chapters 0 and 1 share slot 0
    // because there is none before it.
    const std::vector<int> slots = {0, 0, 1, 2, 3};
    for (int chapter = 0; chapter < 5; ++chapter) {
        EXPECT_EQ(panel(chapter)->getPosition(), LevelScene::kSlotPositions[slots[chapter]])
            << "chapter " << chapter + 1;
    }
    EXPECT_TRUE(box(3)->isSelected());
    EXPECT_FALSE(box(0)->isSelected());
    EXPECT_THAT(box(3)->getPosition(), Vec2Near(tab4 + Vec2{10, 0}));
    EXPECT_THAT(box(0)->getPosition(), Vec2Near(tab1 - Vec2{10, 0}));
    EXPECT_FALSE(screen<LevelScene>()->isAnimating());
}

TEST_F(LevelSceneTest, TheCurrentTabStaysSelectedAndALockedTabDoesNothing) {
    open(13);
    // A tap would normally clear a selected check box; the screen has to keep the current tab
    // selected.
    tap(centreOf(box(1)));
    EXPECT_TRUE(box(1)->isSelected());
    tap(centreOf(box(2)));
    EXPECT_FALSE(box(2)->isSelected());
    runFrames(kPanelMoveFrames);
    EXPECT_EQ(middleChapter(), 1);
    EXPECT_FALSE(screen<LevelScene>()->isAnimating());
}

TEST_F(LevelSceneTest, WhilePanelsMoveTabsSpringBackSwipesAreIgnoredAndNoBattleStarts) {
    open(60, 30);
    swipe(kSwipeFrom, {0, -150});  // towards chapter 2
    // The move begins as soon as the finger lifts. No frame runs before the taps below, so all of
    // them fall into the animation.
    ASSERT_TRUE(screen<LevelScene>()->isAnimating());

    tap(centreOf(box(4)));
    EXPECT_FALSE(box(4)->isSelected()) << "the tab springs back";
    swipe(kSwipeFrom, {0, -150});
    ng::Button* level13 = levelButton(13);
    tap(centreOf(level13));
    // The holder is back at its resting scale of 2, so a refused press leaves no level button
    // shrunken.
    EXPECT_EQ(level13->getParent()->getScale(), 2);
    runFrames(kPanelMoveFrames);
    ASSERT_NE(screen<LevelScene>(), nullptr) << "no battle started";
    EXPECT_EQ(middleChapter(), 1) << "one chapter down, not two, not to chapter 5";
    // A refused tap must not change the remembered level either.
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), 30);

    // The same button works once the panels stand still, so it was the animation that held it
    // back.
    tap(centreOf(levelButton(13)));
    runFrames(1);
    auto* battle = screen<GameScene>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 13);
}

TEST_F(LevelSceneTest, AHeldLevelShrinksClicksAndDraggedOffStartsNothing) {
    open(5);
    ng::Button* level3 = levelButton(3);
    Vec2 at = centreOf(level3);
    touch(ng::TouchPhase::Began, at);
    // The holder shrinks, not the button: 2 * 0.9 = 1.8. Its picture and everything else in it
    // shrink together.
    EXPECT_FLOAT_EQ(level3->getParent()->getScale(), 1.8f);
    EXPECT_EQ(events("sound").size(), 1u);
    touch(ng::TouchPhase::Moved, at + Vec2{0, 200});
    touch(ng::TouchPhase::Ended, at + Vec2{0, 200});
    EXPECT_EQ(level3->getParent()->getScale(), 2);
    runFrames(1);
    EXPECT_NE(screen<LevelScene>(), nullptr);
}

TEST_F(LevelSceneTest, ALockedLevelCannotBeStarted) {
    open(5);
    tap(centreOf(levelButton(6)));
    runFrames(1);
    EXPECT_NE(screen<LevelScene>(), nullptr);
    // The tap is turned away before a choice is recorded, so no locked level is highlighted later.
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), -1);
}

TEST_F(LevelSceneTest, TheLastStartedLevelIsHighlightedUntilTheBackButton) {
    open(13);
    tap(centreOf(levelButton(5)));
    runFrames(1);
    auto* battle = screen<GameScene>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 5);
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), 5);

    // Created directly, since open() would overwrite the choice that starting level 5 has just
    // left behind.
    runScene(LevelScene::createScene());
    EXPECT_EQ(highlightedLevel(), 5);
    EXPECT_EQ(middleChapter(), 0);

    tap(centreOf(widget(LevelScene::kBackButtonTag)));
    runFrames(1);
    EXPECT_NE(screen<MainScene>(), nullptr);
    // The back button forgets the choice, so the next visit falls back to level 13, the newest
    // unlocked one.
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), -1);

    runScene(LevelScene::createScene());
    EXPECT_EQ(highlightedLevel(), 13);
    EXPECT_EQ(middleChapter(), 1);

    std::vector<std::string> scenes;
    for (const auto& event : events("scene")) {
        scenes.push_back(event["name"]);
    }
    // The list also shows that no step switched scenes twice.
    EXPECT_EQ(scenes, (std::vector<std::string>{"LevelScene", "GameScene", "LevelScene",
                                                "MainScene", "LevelScene"}));
}

TEST_F(LevelSceneTest, OnlyTheBackKeyLeavesAndItKeepsTheChosenLevel) {
    open(13, 5);
    for (ng::KeyCode key :
         {ng::KeyCode::Enter, ng::KeyCode::Space, ng::KeyCode::Menu, ng::KeyCode::Other}) {
        releaseKey(key);
        // A change of scene would show only after a frame, so one runs before the check that the
        // screen is still there.
        runFrames(1);
        ASSERT_NE(screen<LevelScene>(), nullptr) << static_cast<int>(key);
    }
    releaseKey(ng::KeyCode::Back);
    runFrames(1);
    EXPECT_NE(screen<MainScene>(), nullptr);
    // Here the key differs from the back button on the screen, which forgets the choice.
    EXPECT_EQ(LevelChoice::getInstance()->chosenLevel(), 5);
}

// The level buttons are gold and the glow is pale yellow; nothing else on the panels is.
bool goldenAt(const ng::Texture& frame, Vec2 point) {
    ng::Color4B c = rendertest::at(frame, point);
    // Blue is left out of the test, so deep gold and pale yellow both pass.
    return c.r >= 200 && c.g >= 150;
}

// Drawn by the software renderer as the player sees it: the one open level of chapter 2 and
// the glow around it, nothing where the locked levels wait.
TEST_F(LevelSceneTest, OnlyOpenLevelsAreDrawnAndTheGlowRingsTheNewest) {
    open(13);
    runFrames(10);
    auto frame = rendertest::drawFrame(*ng::Director::getInstance()->getRunningScene());
    // The glow's ring runs 70 points out from a button's centre.
    constexpr Vec2 kRing{70, 0};
    Vec2 open13 = centreOf(levelButton(13));
    EXPECT_TRUE(goldenAt(*frame, open13));
    EXPECT_TRUE(goldenAt(*frame, open13 + kRing));
    // All three belong to the chapter in the middle, where anything drawn would be visible: the
    // neighbour of the open level, one further on and the last.
    for (int locked : {14, 18, 24}) {
        Vec2 at = centreOf(levelButton(locked));
        EXPECT_FALSE(goldenAt(*frame, at)) << "level " << locked;
        EXPECT_FALSE(goldenAt(*frame, at + kRing)) << "level " << locked;
    }
}

// Broken assets: the screen logs what it misses, and the player still gets back out.
TEST_F(LevelSceneTest, AMissingSceneFileGivesNoScreenAndAStrippedLayoutStillLeadsBack) {
    struct Case {
        // `logged` is a piece of the message expected on the error output while the scene is
        // created.
        const char* what;
        std::string layout;  // empty: no scene file at all
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no scene file", "", "leverselect.json"},
        {"no panels, tabs or levels",
         R"({"version": 1, "root": {"type": "Layout", "name": "root", "size": [1136, 640],
             "children": [{"type": "Widget", "name": "holder", "tag": 1, "children": [
               {"type": "Button", "name": "back", "tag": 412, "normal": "back.png"}]}]}})",
         "no panel \"rand1\""},
    };
    for (const Case& c : cases) {
        ScratchFolder assets(ScratchFolder::kAssets);
        // A scene file read by an earlier test could otherwise be answered from the cache, and the
        // scratch folder would go unused.
        ng::SceneReader::getInstance()->purgeCache();
        if (!c.layout.empty()) {
            // The layout's single button has tag 412, under which the tap further down finds it as
            // kBackButtonTag.
            assets.picture("back.png", 80, 40);
            assets.write("leverselect_ui.json", c.layout);
            assets.write("publish/leverselect.json",
                         R"({"version": 1, "root": {"children": [{"tag": 10003,
                             "components": [{"type": "ui", "file": "leverselect_ui.json"}]}]}})");
        }
        PlayerProfile::getInstance()->setUserGameLevel(13);
        testing::internal::CaptureStderr();
        ng::Scene* scene = LevelScene::createScene();
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        // Without a scene file createScene() returns null, so there is nothing to run and callers
        // have to check for it.
        if (c.layout.empty()) {
            EXPECT_EQ(scene, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(scene, nullptr) << c.what;
        runScene(scene);
        // With no panels, tabs or levels there is nothing to move or start; the swipe and the key
        // must simply pass without effect.
        swipe(kSwipeFrom, {0, -150});
        releaseKey(ng::KeyCode::Enter);
        runFrames(kPanelMoveFrames);
        tap(centreOf(widget(LevelScene::kBackButtonTag)));
        runFrames(1);
        EXPECT_NE(screen<MainScene>(), nullptr) << c.what;
    }
    // Drops the stripped scene from the cache so that later tests read the real assets again.
    ng::SceneReader::getInstance()->purgeCache();
}

// Under each won level's button its best marks: as stored, one for a level won before marks
// were kept, none for the level to win next; a hand-edited count is read clamped.
TEST_F(LevelSceneTest, WonLevelsShowTheirBestMarks) {
    ng::SettingsStore& store = *ng::SettingsStore::getInstance();
    // The marks are stored before the screen opens, because they are read while it is built.
    // Levels 3 and 5 are left without an entry on purpose.
    store.setIntegerForKey("bestMarks1", 3);
    store.setIntegerForKey("bestMarks2", 2);
    store.setIntegerForKey("bestMarks4", 7);
    LevelScene* scene = open(6);
    ASSERT_NE(scene, nullptr);
    // With level 6 unlocked, levels 1 to 5 count as won. Levels 3 and 5 have nothing stored and
    // show one mark, the 7 stored for level 4 is read as 3, and levels 6 and 7 show none.
    const int shown[] = {3, 2, 1, 3, 1, 0, 0};  // levels 1 to 7
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ng::Widget* holder = ng::Helper::seekWidgetByName(scene, "level" + std::to_string(level));
        ASSERT_NE(holder, nullptr);
        // The row has the same name under every level, so the search starts at the level's own
        // holder and not at the screen.
        ng::Widget* row = ng::Helper::seekWidgetByName(holder, "marks");
        ASSERT_NE(row, nullptr);
        int marks = shown[level - 1];
        EXPECT_EQ(row->isVisible(), marks > 0);
        int earned = 0;
        for (int k = 1; k <= 3; ++k) {
            auto* mark = dynamic_cast<ng::ImageView*>(
                ng::Helper::seekWidgetByName(row, "mark" + std::to_string(k)));
            ASSERT_NE(mark, nullptr);
            // All three mark pictures exist in every row, even a hidden one; an earned mark is
            // told by its image, not by being there.
            earned += mark->getImage() == "mark.png" ? 1 : 0;
        }
        EXPECT_EQ(earned, marks);
    }
}

}  // namespace

}  // namespace nestguard
