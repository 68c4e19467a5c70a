#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/RandomSource.h"
#include "game/units/Enemy.h"
#include "support/EnemyFixture.h"

namespace nestguard {

namespace {

// A slime that splits every `splitTime` seconds (plus the one-second restart).
Enemy* makeSplitter(Enemy* slime, float splitTime) {
    slime->setSplitWithTimer(true);
    slime->setSplitTime(splitTime);
    return slime;
}

}  // namespace

// Frames of 1/64 s sum exactly: the first update only starts the walk, the timer counts from
// the second. 2 s is 128 frames of walking; then the timer restarts at -1, so 3 s more.
TEST_F(EnemyTest, ASlimeSplitsAfterItsSplitTimeThenEverySplitTimePlusOneSecondAndCopiesSplitToo) {
    Enemy* slime = makeSplitter(makeEnemy(EnemyType::Slime, kRight, kHome, 40, 10), 2);
    runFrames(128, kExactFrame);
    EXPECT_TRUE(field.kindCalls().empty());
    runFrames(1, kExactFrame);
    ASSERT_EQ(field.kindCalls().size(), 1u);
    EXPECT_FLOAT_EQ(slime->getTime(), -1);
    runFrames(191, kExactFrame);
    EXPECT_EQ(field.kindCalls().size(), 1u);
    runFrames(1, kExactFrame);
    EXPECT_EQ(field.kindCalls().size(), 2u);
    runFrames(2, kExactFrame);  // the copy, created a frame into the first split, follows
    EXPECT_EQ(field.kindCalls().size(), 3u);
    EXPECT_EQ(field.created().size(), 3u);
}

// Every split takes a generation from both halves: one slime becomes at most 2^4 = 16, each on
// the usual timing, and then the line splits no more. Left alone the line doubled every 1.5 s
// for as long as it lived.
TEST_F(EnemyTest, ASlimeLineStopsSplittingAfterItsGenerationsAreSpent) {
    ASSERT_EQ(EnemySplitTimer::kSplitGenerations, 4);
    Enemy* slime = makeSplitter(makeEnemy(EnemyType::Slime, kRight, kHome, 40, 10), 0.5f);
    runFrames(33, kExactFrame);  // the first split, on time
    ASSERT_EQ(field.created().size(), 1u);
    EXPECT_EQ(slime->getSplitGenerations(), 3);
    EXPECT_EQ(field.created()[0]->getSplitGenerations(), 3);
    runFrames(98, kExactFrame);  // 1.5 s later the slime and (a frame behind) its copy split
    EXPECT_EQ(field.created().size(), 3u);

    runFrames(640, kExactFrame);  // ten seconds more: the last generation was made long ago
    EXPECT_EQ(field.created().size(), 15u);
    for (const ng::RefPtr<Enemy>& copy : field.created()) {
        EXPECT_EQ(copy->getSplitGenerations(), 0);
        EXPECT_TRUE(copy->getSplitWithTimer());
    }
    EXPECT_EQ(slime->getSplitGenerations(), 0);
    float stoodAt = slime->getTime();
    runFrames(64, kExactFrame);
    EXPECT_EQ(slime->getTime(), stoodAt) << "a spent slime's split timer no longer runs";
    EXPECT_EQ(field.created().size(), 15u);
}

TEST_F(EnemyTest, ASplitCopyIsAHalfRewardSlimeThatStartsFiftyPointsBehind) {
    Enemy* slime = makeSplitter(makeEnemy(EnemyType::Slime, kRight, kHome, 40, 10), 0.5f);
    slime->setScale(0.45f);
    slime->setGold(9);
    slime->setDiamond(4);
    slime->setSplitCount(3);
    runFrames(33, kExactFrame);
    ASSERT_EQ(field.kindCalls().size(), 1u);
    ng::Vec2 here = field.kindCalls()[0].born;
    const auto& call = field.kindCalls()[0];
    EXPECT_EQ(call.type, static_cast<int>(EnemyType::Slime));
    EXPECT_EQ(call.hp, 40);
    EXPECT_EQ(call.speed, 100);
    EXPECT_EQ(call.target, kHome);
    EXPECT_EQ(call.zOrder, 16);
    EXPECT_TRUE(call.deferred);
    EXPECT_LT(here.x, kRight.x);  // where the slime had walked to

    Enemy* copy = field.created()[0].get();
    EXPECT_EQ(copy->getSplitCount(), 3);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 0.45f);
    EXPECT_TRUE(copy->getSplitWithTimer());
    EXPECT_EQ(copy->getSplitTime(), 0.5f);
    EXPECT_EQ(copy->getGold(), 4);
    EXPECT_EQ(copy->getDiamond(), 0);
    EXPECT_EQ(copy->getTime(), -1);
    ASSERT_EQ(copy->getMoveActions().size(), 2u);
    EXPECT_EQ(copy->getMoveActions()[0].point, here - ng::Vec2(50, 0));
    EXPECT_EQ(copy->getMoveActions()[0].speed, 10);
    EXPECT_EQ(copy->getMoveActions()[0].health, 0);
    EXPECT_EQ(copy->getMoveActions()[0].gold, -1);
    EXPECT_EQ(copy->getMoveActions()[0].diamond, -1);
    EXPECT_EQ(copy->getMoveActions()[1].point, ng::Vec2());  // the placeholder
    EXPECT_EQ(slime->getGold(), 9);
    EXPECT_EQ(slime->getDiamond(), 4);

    // The copy hops back its fifty points at 100 a second, then walks on at the slime's speed.
    runFrames(33, kExactFrame);
    EXPECT_NEAR(copy->getPositionX(), here.x - 50, 0.01f);
    EXPECT_EQ(copy->getActionIndex(), 1);
}

// The split: both squash flat and back in 0.5 s and flash dark; the slime itself hops 50 to
// the right and then walks on from there.
TEST_F(EnemyTest, ASplittingSlimeSquashesHopsAndWalksOn) {
    Enemy* slime = makeSplitter(makeEnemy(EnemyType::Slime, kRight, kHome, 40, 64), 0.5f);
    runFrames(33, kExactFrame);
    ASSERT_EQ(field.created().size(), 1u);
    Enemy* copy = field.created()[0].get();
    float splitAt = slime->getPositionX();
    EXPECT_NE(slime->getActionByTag(Enemy::kSquashTag), nullptr);
    EXPECT_EQ(slime->getActionByTag(Enemy::kPathTag), nullptr);
    runFrames(16, kExactFrame);
    EXPECT_NEAR(slime->getScaleY(), 0.2f, 1e-4);
    EXPECT_NEAR(copy->getScaleY(), 0.2f, 1e-4);
    EXPECT_EQ(slime->getColor(), ng::Color3B(95, 95, 95));
    EXPECT_EQ(copy->getColor(), ng::Color3B(95, 95, 95));
    EXPECT_NEAR(slime->getPositionX(), splitAt + 25, 0.01f);
    runFrames(16, kExactFrame);
    EXPECT_NEAR(slime->getScaleY(), 1.0f, 1e-4);
    EXPECT_NEAR(copy->getScaleY(), 1.0f, 1e-4);
    EXPECT_EQ(slime->getColor(), ng::Color3B(255, 255, 255));
    EXPECT_NEAR(slime->getPositionX(), splitAt + 50, 0.01f);
    runFrames(2, kExactFrame);
    EXPECT_NE(slime->getActionByTag(Enemy::kPathTag), nullptr);
    float walkedOnFrom = slime->getPositionX();
    runFrames(32, kExactFrame);  // half a second at 64 points a second, before the next split
    EXPECT_NEAR(walkedOnFrom - slime->getPositionX(), 32, 0.01f);
}

TEST_F(EnemyTest, ASlimeCaughtDuringItsHopStillEscapes) {
    Enemy* slime = makeSplitter(makeEnemy(EnemyType::Slime, kRight, kHome, 40, 64), 0.5f);
    runFrames(34, kExactFrame);
    ASSERT_EQ(field.kindCalls().size(), 1u);
    slime->setStatus(EnemyStatus::Catching);  // the hop ends during the retreat
    EXPECT_EQ(framesUntil(slime, EnemyStatus::Escaped, 120, kExactFrame), 53);
    EXPECT_EQ(slime->getPosition(), kRight);
}

TEST_F(EnemyTest, OnlyWalkingSlimesAndSpiderEggsWithTheTimerSplit) {
    Enemy* withoutTimer = makeEnemy(EnemyType::Slime);
    withoutTimer->setSplitTime(0.1f);
    makeSplitter(makeEnemy(EnemyType::Spider), 0.1f);
    Enemy* retreating = makeSplitter(makeEnemy(EnemyType::Slime), 0.5f);
    runFrames(1);
    retreating->setStatus(EnemyStatus::Catching);
    runFrames(60);
    EXPECT_TRUE(field.kindCalls().empty());
    EXPECT_TRUE(field.messageCalls().empty());
    EXPECT_EQ(retreating->getTime(), 0);
}

// --- Spider egg ---

namespace {

LevelMessage hatchling(int hp) {
    LevelMessage message;
    message.monsterType = static_cast<int>(EnemyType::Spider);
    message.health = hp;
    message.speed = 80;
    return message;
}

}  // namespace

TEST_F(EnemyTest, ASpiderEggHatchesItsBroodAroundItself1_1sAfterItsTimeAndIsDead) {
    ng::RandomSource::getInstance().seed(7);
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    egg->setSplitWithTimer(true);
    egg->setSplitTime(1);
    egg->setSplitEnemys({hatchling(1), hatchling(2), hatchling(3)});
    runFrames(64, kExactFrame);
    EXPECT_EQ(movement(egg), "idle");
    runFrames(1, kExactFrame);
    EXPECT_EQ(movement(egg), "birth");
    EXPECT_EQ(egg->getTime(), 0);
    runFrames(70, kExactFrame);  // 1.1 s is 70.4 frames
    EXPECT_TRUE(field.messageCalls().empty());
    EXPECT_EQ(egg->getStatus(), EnemyStatus::Walking);
    runFrames(1, kExactFrame);
    ASSERT_EQ(field.messageCalls().size(), 3u);
    EXPECT_EQ(egg->getStatus(), EnemyStatus::Dead);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& call = field.messageCalls()[i];
        EXPECT_EQ(call.message.health, static_cast<int>(i) + 1);
        EXPECT_FALSE(call.useClock);
        EXPECT_TRUE(call.deferred);
        ng::Vec2 offset = call.position - kRight;
        for (float d : {offset.x, offset.y}) {
            EXPECT_GE(d, -25);
            EXPECT_LE(d, 24);
            EXPECT_EQ(d, std::floor(d));
        }
    }
    EXPECT_EQ(egg->getPosition(), kRight);
}

TEST_F(EnemyTest, ASpiderEggHatchesOnceEvenWhenItsTimeIsShorterThanTheHatch) {
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    egg->setSplitWithTimer(true);
    egg->setSplitTime(0.25f);
    egg->setSplitEnemys({hatchling(1), hatchling(2)});
    runFrames(180);
    EXPECT_EQ(field.messageCalls().size(), 2u);
    EXPECT_EQ(egg->getStatus(), EnemyStatus::Dead);
}

TEST_F(EnemyTest, ASpiderEggKilledWhileHatchingReleasesNothing) {
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    egg->setSplitWithTimer(true);
    egg->setSplitTime(0.25f);
    egg->setSplitEnemys({hatchling(1)});
    runFrames(30);
    ASSERT_EQ(movement(egg), "birth");
    egg->setStatus(EnemyStatus::Killed);
    runFrames(120);
    EXPECT_TRUE(field.messageCalls().empty());
    EXPECT_EQ(egg->getStatus(), EnemyStatus::Dead);
}

}  // namespace nestguard
