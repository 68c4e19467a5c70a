#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/armature/Bone.h"
#include "engine/director/Director.h"
#include "game/units/Enemy.h"
#include "support/EnemyFixture.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// In world space, the box of the picture that bone `name` of `skeleton` shows now (empty when
// it shows none).
ng::Rect worldBoxOfPart(const ng::Armature& skeleton, const std::string& name) {
    const ng::Bone* bone = skeleton.getBone(name);
    std::optional<ng::Rect> box = bone != nullptr ? bone->getDisplayBounds() : std::nullopt;
    if (!box) {
        return {};
    }
    ng::Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    ng::Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (ng::Vec2 corner :
         {box->origin, ng::Vec2{box->getMaxX(), box->getMinY()},
          ng::Vec2{box->getMinX(), box->getMaxY()}, ng::Vec2{box->getMaxX(), box->getMaxY()}}) {
        ng::Vec2 p = skeleton.convertToWorldSpace(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Whether `point` (world space) lies on the chomper's mouth: the pictures of its head and jaw.
bool inMouth(const Enemy& chomper, ng::Vec2 point) {
    const ng::Armature& skeleton = *chomper.getSkeleton();
    return worldBoxOfPart(skeleton, "head").containsPoint(point) ||
           worldBoxOfPart(skeleton, "jaw").containsPoint(point);
}

}  // namespace

// 432 points at 144 points per second: three seconds from birth to the home holes.
TEST_F(EnemyTest, APathOfOnlyThePlaceholderWalksStraightFromBirthToTarget) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    runFrames(1);
    ASSERT_EQ(spider->getMoveActions().size(), 2u);
    EXPECT_EQ(spider->getMoveActions()[0].point, kRight);
    EXPECT_EQ(spider->getMoveActions()[0].speed, 144);
    EXPECT_EQ(spider->getMoveActions()[0].health, 0);
    EXPECT_EQ(spider->getMoveActions()[1].point, kHome);
    runFrames(90);
    EXPECT_THAT(spider->getPosition(), Vec2Near({784, 320}));
    runFrames(90);
    EXPECT_EQ(spider->getPosition(), kHome);
    EXPECT_EQ(spider->getActionIndex(), 1);
    EXPECT_EQ(spider->getActionByTag(Enemy::kPathTag), nullptr);
    EXPECT_EQ(spider->getHp(), 100);  // the inserted birth point changes nothing
    runFrames(60);
    EXPECT_EQ(spider->getPosition(), kHome);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Walking);
}

TEST_F(EnemyTest, AnEmptyPathStillEndsAtTheTarget) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    spider->setMoveActions({});
    runFrames(181);
    EXPECT_EQ(spider->getPosition(), kHome);
}

// Born at x 1000 at speed 100; leaves (900, 320) at 200 with +5 hit points, 7 gold and 2
// diamonds; leaves (700, 320), a point whose entry gave no health, gold or diamonds, at 132.
TEST_F(EnemyTest, LeavingAPathPointChangesSpeedHitPointsAndRewards) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 100);
    spider->setGold(3);
    spider->setDiamond(1);
    EnemyActions first = step({900, 320}, 200);
    first.health = 5;
    first.gold = 7;
    first.diamond = 2;
    EnemyActions second;
    second.point = {700, 320};
    second.speed = 132;
    spider->setMoveActions({first, second, EnemyActions()});

    runFrames(1);
    EXPECT_EQ(spider->getHp(), 100);
    EXPECT_EQ(spider->getGold(), 3);
    runFrames(60);  // at (900, 320)
    EXPECT_EQ(spider->getActionIndex(), 1);
    EXPECT_EQ(spider->getHp(), 105);
    EXPECT_EQ(spider->getGold(), 7);
    EXPECT_EQ(spider->getDiamond(), 2);
    EXPECT_EQ(spider->getSpeed(), 200);
    runFrames(60);  // 200 points at 200: at (700, 320)
    EXPECT_EQ(spider->getActionIndex(), 2);
    EXPECT_EQ(spider->getHp(), 104);
    EXPECT_EQ(spider->getGold(), 7);
    EXPECT_EQ(spider->getDiamond(), 2);
    EXPECT_EQ(spider->getSpeed(), 132);
    runFrames(30);
    EXPECT_THAT(spider->getPosition(), Vec2Near({634, 320}));
    runFrames(30);
    EXPECT_EQ(spider->getPosition(), kHome);
    EXPECT_EQ(spider->getActionIndex(), 3);
}

TEST_F(EnemyTest, APathLosingHitPointsCanBringThemBelowZeroWhileWalking) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 1, 100);
    EnemyActions drain;  // default health change: -1
    drain.point = {900, 320};
    drain.speed = 100;
    spider->setMoveActions({drain, drain, EnemyActions()});
    runFrames(122);
    EXPECT_EQ(spider->getHp(), -1);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Walking);
}

TEST_F(EnemyTest, APointThatIsNotAMoveEndsThePathBeforeIt) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 100);
    EnemyActions stop = step({800, 320}, 100);
    stop.type = 3;
    spider->setMoveActions({step({900, 320}, 100), stop, EnemyActions()});
    runFrames(200);
    EXPECT_EQ(spider->getPosition(), ng::Vec2(900, 320));
    EXPECT_EQ(spider->getActionIndex(), 1);
    EXPECT_EQ(movement(spider), "move");  // the walk animation plays even without a leg
}

TEST_F(EnemyTest, ALegWithoutSpeedStandsAtItsPointInsteadOfGoingAstray) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 100);
    spider->setMoveActions({step({900, 320}, 0), EnemyActions()});
    runFrames(120);
    EXPECT_EQ(spider->getPosition(), ng::Vec2(900, 320));
    spider->setSpeedScale(0.5f, false);
    runFrames(10);
    EXPECT_EQ(spider->getPosition(), ng::Vec2(900, 320));
}

// --- Speed changes ---

TEST_F(EnemyTest, ASpeedChangeRestartsTheCurrentLegFromWhereTheEnemyStands) {
    Enemy* restarted = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    Enemy* untouched = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    runFrames(91);  // half way: x 784
    restarted->setSpeedScale(0.5f, false);
    untouched->setSpeedScale(0.5f, true);
    EXPECT_EQ(untouched->getSpeedScale(), 0.5f);
    runFrames(90);
    EXPECT_THAT(restarted->getPosition(), Vec2Near({676, 320}));
    EXPECT_EQ(untouched->getPosition(), kHome);
    runFrames(90);
    EXPECT_EQ(restarted->getPosition(), kHome);
    EXPECT_EQ(restarted->getActionIndex(), 1);
}

TEST_F(EnemyTest, AScaleSetBeforeTheFirstUpdateTimesTheFirstLeg) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    spider->setSpeedScale(0.5f, false);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Created);
    runFrames(181);
    EXPECT_THAT(spider->getPosition(), Vec2Near({784, 320}));
}

TEST_F(EnemyTest, AnEnemyThatReleasedEscortsKeepsItsLegThroughASpeedChange) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    EnemyActions escorted = step({856, 320}, 144);
    escorted.positionTriggerEnemys = {record(EnemyType::Ghost)};
    spider->setMoveActions({escorted, EnemyActions()});
    runFrames(61);  // escort released at (856, 320)
    ASSERT_TRUE(spider->hasSpawnedEscort());
    runFrames(30);
    spider->setSpeedScale(0.5f, false);
    runFrames(90);  // the old leg ends on time
    EXPECT_EQ(spider->getPosition(), kHome);
}

TEST_F(EnemyTest, TwoSpeedChangesAtTheEndOfThePathLeaveTheEnemyStanding) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 144);
    runFrames(182);
    ASSERT_EQ(spider->getPosition(), kHome);
    spider->setSpeedScale(0.5f, false);
    runFrames(2);
    spider->setSpeedScale(1.0f, false);
    runFrames(60);
    EXPECT_EQ(spider->getPosition(), kHome);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Walking);
}

// The retreat runs under the path's tag: a horn changing the speed must not stop it.
TEST_F(EnemyTest, ASpeedChangeDoesNotCancelARetreatOrADeath) {
    Enemy* fleeing = makeEnemy(EnemyType::Spider);
    Enemy* dying = makeEnemy(EnemyType::Ghost);
    runFrames(30);
    fleeing->setStatus(EnemyStatus::Catching);
    dying->setStatus(EnemyStatus::Killed);
    runFrames(2);
    ASSERT_EQ(fleeing->getStatus(), EnemyStatus::Retreating);
    ASSERT_EQ(dying->getStatus(), EnemyStatus::Dying);
    fleeing->setSpeedScale(0.5f, false);
    dying->setSpeedScale(0.5f, false);
    EXPECT_EQ(fleeing->getSpeedScale(), 0.5f);
    EXPECT_EQ(framesUntil(fleeing, EnemyStatus::Escaped), 47);
    EXPECT_EQ(fleeing->getPosition(), kRight);
    EXPECT_EQ(dying->getStatus(), EnemyStatus::Dead);
}

TEST_F(EnemyTest, ASpeedChangeDuringABosssCatchPauseKeepsItStandingForTheFullSecond) {
    Enemy* boss = makeEnemy(EnemyType::Bull, kRight, kHome, 100, 144);
    boss->setAttackType(EnemyAttackType::StayAfterCatch);
    runFrames(30);
    boss->setStatus(EnemyStatus::Catching);
    runFrames(1);
    ng::Vec2 caughtAt = boss->getPosition();
    runFrames(20);
    boss->setSpeedScale(0.5f, false);
    runFrames(38);
    EXPECT_EQ(boss->getPosition(), caughtAt);
    runFrames(3);
    EXPECT_TRUE(boss->getCanAttack());
    runFrames(60);  // walks on at the new speed: 72 points a second
    EXPECT_NEAR(caughtAt.x - boss->getPositionX(), 72, 2);
}

TEST_F(EnemyTest, ASpiderEggNeverWalksNotEvenAfterASpeedChange) {
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    runFrames(1);
    EXPECT_EQ(movement(egg), "idle");
    EXPECT_EQ(egg->getActionByTag(Enemy::kPathTag), nullptr);
    egg->setSpeedScale(0.5f, false);
    runFrames(120);
    EXPECT_EQ(egg->getPosition(), kRight);
}

// --- Escorts ---

TEST_F(EnemyTest, EscortsAppearAroundTheEnemyTheEighthWhereTheSeventhWas) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 100);
    EnemyActions escorted = step({900, 320}, 100);
    for (int i = 0; i < 8; ++i) {
        escorted.positionTriggerEnemys.push_back(record(EnemyType::Ghost, 10 + i));
    }
    spider->setMoveActions({escorted, EnemyActions()});
    runFrames(60);
    EXPECT_TRUE(field.messageCalls().empty());
    runFrames(1);
    const std::vector<ng::Vec2> expected = {{900, 320}, {930, 320}, {870, 320}, {915, 350},
                                            {885, 350}, {915, 290}, {885, 290}, {885, 290}};
    ASSERT_EQ(field.messageCalls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& call = field.messageCalls()[i];
        EXPECT_EQ(call.position, expected[i]) << i;
        EXPECT_EQ(call.message.health, 10 + static_cast<int>(i));
        EXPECT_FALSE(call.useClock);
        EXPECT_TRUE(call.deferred);
    }
    EXPECT_TRUE(spider->hasSpawnedEscort());
    // The escorts are real monsters that walk to the home holes themselves.
    runFrames(2);
    EXPECT_EQ(field.created().front()->getStatus(), EnemyStatus::Walking);
    runFrames(120);  // the spider itself walked on without waiting
    EXPECT_LT(spider->getPositionX(), 800);
}

// The spit point is fixed in the skeleton's own space; the art puts the chomper's mouth there,
// so that the escorts come out of the mouth whichever way the chomper faces.
TEST_F(EnemyTest, AChomperSpitsItsEscortsOneBy0_7sFromItsMouthThenWalksOn) {
    for (ng::Vec2 born : {kRight, kLeft}) {
        SCOPED_TRACE(born.x);
        FakeBattleField spits;
        spits.setStage(scene);
        Enemy* chomper = Enemy::create(EnemyType::Chomper, 100, 128, born, kHome, &spits);
        scene->addChild(chomper, 16);
        chomper->scheduleUpdate();
        EnemyActions escorted = step(born, 128);
        escorted.positionTriggerEnemys = {record(EnemyType::Spider, 1),
                                          record(EnemyType::Spider, 2),
                                          record(EnemyType::Spider, 3)};
        chomper->setMoveActions({escorted, EnemyActions()});
        runFrames(2, kExactFrame);  // the birth leg has no length: at the point at once
        ASSERT_EQ(chomper->getActionIndex(), 1);
        EXPECT_EQ(movement(chomper), "move");
        ng::Vec2 mouth = chomper->getSkeleton()->convertToWorldSpace(EnemyPath::kSpitPoint);
        // Faces the home holes: the mouth is on the side of the centre.
        EXPECT_EQ(mouth.x<born.x, born.x> kHome.x);
        for (std::size_t spat = 1; spat <= 3; ++spat) {
            runFrames(44, kExactFrame);  // 0.7 s is 44.8 frames
            EXPECT_EQ(spits.messageCalls().size(), spat - 1);
            runFrames(1, kExactFrame);
            ASSERT_EQ(spits.messageCalls().size(), spat);
            EXPECT_EQ(spits.messageCalls().back().message.health, static_cast<int>(spat));
            EXPECT_THAT(spits.messageCalls().back().position, Vec2Near(mouth, 0.01f));
            ng::Vec2 spatAt = spits.messageCalls().back().position;
            EXPECT_TRUE(inMouth(*chomper, spatAt)) << "spat at " << spatAt.x << ", " << spatAt.y;
            EXPECT_EQ(movement(chomper), "attack");
            EXPECT_EQ(chomper->getPosition(), born);
        }
        runFrames(44, kExactFrame);  // 2.8 s in all at the point
        EXPECT_EQ(chomper->getPosition(), born);
        EXPECT_EQ(chomper->getActionByTag(Enemy::kPathTag), nullptr);
        runFrames(2, kExactFrame);
        EXPECT_NE(chomper->getActionByTag(Enemy::kPathTag), nullptr);
        EXPECT_NE(chomper->getPosition(), born);
        chomper->removeFromParent();
        for (const auto& spat : spits.created()) {
            spat->removeFromParent();
        }
    }
}

TEST_F(EnemyTest, AChomperCaughtWhileSpittingRetreatsWithoutWalkingOn) {
    Enemy* chomper = makeEnemy(EnemyType::Chomper, kRight, kHome, 100, 128);
    EnemyActions escorted = step(kRight, 128);
    escorted.positionTriggerEnemys = {record(EnemyType::Spider)};
    chomper->setMoveActions({escorted, EnemyActions()});
    runFrames(20);
    chomper->setStatus(EnemyStatus::Catching);
    EXPECT_EQ(framesUntil(chomper, EnemyStatus::Escaped), 49);
    runFrames(120);  // the spit sequence ends meanwhile without starting a leg
    EXPECT_EQ(chomper->getPosition(), kRight);
    EXPECT_EQ(chomper->getActionByTag(Enemy::kPathTag), nullptr);
}

// A boss's catch pause (1 s) ends while it is still spitting (2.8 s): the chomper goes on
// standing until the spit is over and then walks exactly one leg at a time, so that each
// arrival moves the path on by one point and the path ends at its last point.
TEST_F(EnemyTest, ABossChomperCaughtWhileSpittingWalksOnOnceTheSpitIsOver) {
    Enemy* chomper = makeEnemy(EnemyType::Chomper, kRight, kHome, 100, 128);
    chomper->setAttackType(EnemyAttackType::StayAfterCatch);
    EnemyActions escorted = step(kRight, 128);
    escorted.positionTriggerEnemys = {record(EnemyType::Spider, 1), record(EnemyType::Spider, 2),
                                      record(EnemyType::Spider, 3)};
    const ng::Vec2 turn{872, 320};
    chomper->setMoveActions({escorted, step(turn, 128), EnemyActions()});
    runFrames(2, kExactFrame);  // at the spitting point at once
    ASSERT_EQ(chomper->getActionIndex(), 1);
    runFrames(19, kExactFrame);
    chomper->setStatus(EnemyStatus::Catching);
    runFrames(100, kExactFrame);  // the pause is over, the spit goes on
    ASSERT_TRUE(chomper->getCanAttack());
    EXPECT_EQ(chomper->getPosition(), kRight);
    EXPECT_EQ(chomper->getActionByTag(Enemy::kPathTag), nullptr);
    runFrames(62, kExactFrame);  // 2.8 s after the chomper reached the point, and a frame
    EXPECT_EQ(field.messageCalls().size(), 3u);
    ASSERT_NE(chomper->getActionByTag(Enemy::kPathTag), nullptr);
    chomper->stopActionByTag(Enemy::kPathTag);
    EXPECT_EQ(chomper->getActionByTag(Enemy::kPathTag), nullptr) << "a second leg was running";
    chomper->keepMoving();

    runFrames(64 + 4, kExactFrame);  // 128 points at 128 a second to the turn
    EXPECT_EQ(chomper->getActionIndex(), 2);
    runFrames(152 + 4, kExactFrame);  // 304 points on to the home holes
    EXPECT_EQ(chomper->getPosition(), kHome);
    EXPECT_EQ(chomper->getActionIndex(), 3) << "the path index stops at the last point";
}

// --- The ball ---

namespace {

// Local highest points of the ball's height along a leg.
int countJumps(const std::vector<float>& heights) {
    int peaks = 0;
    for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
        if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1] && heights[i] > 1) {
            ++peaks;
        }
    }
    return peaks;
}

struct JumpCase {
    float distance;
    int jumps;
};

}  // namespace

TEST_F(EnemyTest, ABallJumpsOncePerHundredPointsAndOnceMore) {
    for (JumpCase c : std::vector<JumpCase>{{250, 3}, {99, 1}, {100, 2}, {450, 5}}) {
        SCOPED_TRACE(c.distance);
        ng::Vec2 target{kRight.x - c.distance, kRight.y};
        Enemy* ball = makeEnemy(EnemyType::Ball, kRight, target, 100, 50);
        runFrames(1);
        std::vector<float> heights;
        float highest = 0;
        while (ball->getActionByTag(Enemy::kPathTag) != nullptr) {
            runFrames(1);
            heights.push_back(ball->getPositionY() - kRight.y);
            highest = std::max(highest, heights.back());
        }
        EXPECT_EQ(countJumps(heights), c.jumps);
        EXPECT_NEAR(highest, 100, 2);
        EXPECT_EQ(ball->getPosition(), target);
        ball->removeFromParent();
    }
}

}  // namespace nestguard
