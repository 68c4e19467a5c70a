#include "game/battle/TutorialGuide.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GameScene.h"
#include "game/foundation/PlayerProfile.h"
#include "game/units/Enemy.h"
#include "support/BattleSceneTest.h"

namespace nestguard {

namespace {

constexpr int kPrologue = 500;

class TutorialGuideTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }
    ng::Director& director() const { return *ng::Director::getInstance(); }

    // The guide when it is the screen now.
    TutorialGuide* guide() const {
        ng::Scene* running = director().getRunningScene();
        if (running == nullptr || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<TutorialGuide*>(running->getChildren()[0]);
    }
    // Runs frames until a guide is on screen, at most `limit`.
    TutorialGuide* runUntilGuide(int limit = 400) {
        for (int frame = 0; frame < limit && guide() == nullptr; ++frame) {
            runFrames(1);
        }
        return guide();
    }
    ng::Sprite* ringOf(TutorialGuide& shown) const {
        for (ng::Node* child : shown.getChildren()) {
            if (child->getName() == "guideRing") {
                return dynamic_cast<ng::Sprite*>(child);
            }
        }
        return nullptr;
    }
    std::size_t guideEvents(const char* action) const {
        std::size_t count = 0;
        for (const auto& event : events("guide")) {
            count += event["action"] == action ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TutorialGuideTest, TheFirstGuideOpensJustPastFourSecondsOnTheFirstMonsterAndFreezesAll) {
    startBattle(kPrologue);
    while (events("guide").empty() && battle->getState().clocks.elapsed < 5) {
        EXPECT_FALSE(battle->getState().inputEnabled) << battle->getState().clocks.elapsed;
        runFrames(1);
    }
    // Monsters walk by actions, which run before the frame loop: where the first one stands
    // after the opening frame is where it stood when the guide opened.
    ASSERT_FALSE(battle->getRoster().getEnemies().empty());
    ng::Vec2 monsterAt = battle->getRoster().getEnemies().front()->getPosition();
    float opened = battle->getState().clocks.elapsed;
    EXPECT_GT(opened, 4.0f);
    EXPECT_LE(opened - kFrame, 4.0f + 1e-4f) << "in the first frame past 4 s";
    EXPECT_TRUE(battle->getState().inputEnabled);
    runFrames(1);  // the guide's scene takes over
    TutorialGuide* shown = guide();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(director().getSceneStackSize(), 2u);

    // The ring stands on the monster.
    EXPECT_EQ(shown->getStep(), TutorialGuide::kFirstMonsterStep);
    EXPECT_EQ(shown->getRingPoint(), monsterAt);
    ng::Sprite* ring = ringOf(*shown);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getPosition(), monsterAt);
    auto opens = events("guide");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["action"], "open");
    EXPECT_EQ(opens[0]["step"], 0);
    EXPECT_FLOAT_EQ(opens[0]["x"].get<float>(), monsterAt.x);
    EXPECT_FLOAT_EQ(opens[0]["y"].get<float>(), monsterAt.y);

    // Beneath the ring, the battle's picture, upright.
    auto* picture = dynamic_cast<ng::Sprite*>(shown->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getPosition(), ng::Vec2(568, 320));
    EXPECT_EQ(picture->getContentSize(), ng::Size(1136, 640));

    // Half a second on: the ring has faded halfway, the battle has not moved.
    Enemy* monster = battle->getRoster().getEnemies().front().get();
    ng::Vec2 standing = monster->getPosition();
    runFrames(30);
    EXPECT_NEAR(ring->getOpacity(), 128, 10);
    EXPECT_EQ(battle->getState().clocks.elapsed, opened);
    EXPECT_EQ(monster->getPosition(), standing);
    EXPECT_EQ(guide(), shown);
}

TEST_F(TutorialGuideTest, ATouchInsideTheRingClosesTheGuideAndFiresAtTheMonsterInOneGo) {
    startBattle(kPrologue);
    TutorialGuide* shown = runUntilGuide();
    ASSERT_NE(shown, nullptr);
    ng::Vec2 ring = shown->getRingPoint();
    ASSERT_GT(egg()->getPosition().distance(ring), 80) << "out of the egg's dead zone";

    touch(ng::TouchPhase::Began, ring);
    EXPECT_EQ(guideEvents("close"), 1u);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    std::vector<Bullet*> pecks = shots(BulletType::Peck);
    ASSERT_EQ(pecks.size(), 1u) << "the same touch fired";
    EXPECT_EQ(pecks[0]->getTargetPosition(), ring);
    touch(ng::TouchPhase::Ended, ring);

    EXPECT_EQ(guide(), nullptr);
    float resumed = battle->getState().clocks.elapsed;
    runFrames(2);
    EXPECT_GT(battle->getState().clocks.elapsed, resumed) << "the battle runs again";
}

// Both fingers land inside the ring in one frame: the first closes the guide, the second must
// not pop the battle from under it (the guide's scene goes only at the next frame).
TEST_F(TutorialGuideTest, TwoFingersInsideTheRingInOneFrameCloseOnlyTheGuide) {
    startBattle(kPrologue);
    TutorialGuide* shown = runUntilGuide();
    ASSERT_NE(shown, nullptr);
    ng::Vec2 ring = shown->getRingPoint();
    ng::EventDispatcher& input = *director().getEventDispatcher();
    input.queueTouch(ng::TouchPhase::Began, 0, ring);
    input.queueTouch(ng::TouchPhase::Began, 1, ring + ng::Vec2{10, 10});
    runFrames(1);
    EXPECT_EQ(guideEvents("close"), 1u);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_FALSE(director().isEnding());
    EXPECT_EQ(shots(BulletType::Peck).size(), 1u) << "the second finger was the guide's";
    input.queueTouch(ng::TouchPhase::Ended, 0, ring);
    input.queueTouch(ng::TouchPhase::Ended, 1, ring + ng::Vec2{10, 10});
    runFrames(2);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getChildren().at(0), battle);
}

// With no monster on the field the ring stands at the origin; the square around it reaches 65
// points left and below and 66 right and above, edges included.
struct SquareCase {
    ng::Vec2 at;
    bool closes;
};

void PrintTo(const SquareCase& c, std::ostream* out) {
    *out << "(" << c.at.x << ", " << c.at.y << ") " << (c.closes ? "closes" : "is swallowed");
}

class GuideSquareTest : public TutorialGuideTest,
                        public ::testing::WithParamInterface<SquareCase> {};

TEST_P(GuideSquareTest, OnlyATouchInsideTheSquareClosesTheGuideAndEveryOtherIsSwallowed) {
    startBattle(kPrologue, quietField);
    TutorialGuide* shown = runUntilGuide();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRingPoint(), ng::Vec2(0, 0));
    float opened = battle->getState().clocks.elapsed;

    tap(GetParam().at);
    if (GetParam().closes) {
        EXPECT_EQ(director().getSceneStackSize(), 1u);
        EXPECT_EQ(guide(), nullptr);
        EXPECT_EQ(shots(BulletType::Peck).size(), 1u) << "the touch went on to the field";
    } else {
        EXPECT_EQ(director().getSceneStackSize(), 2u);
        EXPECT_EQ(guide(), shown);
        EXPECT_FALSE(shown->isClosed());
        EXPECT_EQ(guideEvents("close"), 0u);
        EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "nothing happens";
        EXPECT_EQ(battle->getState().clocks.elapsed, opened);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, GuideSquareTest,
                         ::testing::Values(SquareCase{{0, 0}, true}, SquareCase{{66, 66}, true},
                                           SquareCase{{66, 0}, true}, SquareCase{{0, 66}, true},
                                           SquareCase{{66.5f, 10}, false},
                                           SquareCase{{10, 66.5f}, false},
                                           SquareCase{{67, 67}, false},
                                           SquareCase{{568, 500}, false}));

TEST_F(TutorialGuideTest, LevelThreeGuidesToTheFirstHornAtTwoSecondsAndItsTouchUsesTheHorn) {
    profile().setHornNumber(101, 1);
    startBattle(3, quietField);
    TutorialGuide* shown = runUntilGuide();
    ASSERT_NE(shown, nullptr);
    float opened = battle->getState().clocks.elapsed;
    EXPECT_GE(opened, 2.0f);
    EXPECT_LT(opened - kFrame, 2.0f) << "in the first frame at 2 s";
    EXPECT_EQ(shown->getStep(), TutorialGuide::kFirstHornStep);
    EXPECT_EQ(shown->getRingPoint(), ng::Vec2(40, 40));
    EXPECT_TRUE(profile().isLeaded(3)) << "shown once per player, from now on";
    ASSERT_TRUE(allReady());

    // The horn icon lies under the ring: the touch reaches the horn, and no egg fires.
    tap({40, 40});
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(guideEvents("close"), 1u);
    EXPECT_TRUE(battle->getRoster().getBullets().empty());
}

// The horn guide shows on level 3 only, and only to a player who has not seen it: replaying
// level 3 after it was shown brings no second guide.
TEST_F(TutorialGuideTest, TheHornGuideNeverComesAgainNorOnOtherLevels) {
    struct Run {
        int level;
        bool seenBefore;
        bool guided;
    };
    const Run runs[] = {{1, false, false}, {4, false, false}, {3, false, true}, {3, true, false}};
    for (const Run& run : runs) {
        SCOPED_TRACE(::testing::Message() << "level " << run.level << ", seen " << run.seenBefore);
        EXPECT_EQ(profile().isLeaded(3), run.seenBefore);
        std::size_t before = guideEvents("open");
        startBattle(run.level, quietField);
        TutorialGuide* shown = runUntilGuide(180);
        EXPECT_EQ(guideEvents("open") - before, run.guided ? 1u : 0u);
        if (shown != nullptr) {
            tap(shown->getRingPoint());
        }
        EXPECT_EQ(director().getSceneStackSize(), 1u);
    }
}

}  // namespace

}  // namespace nestguard
