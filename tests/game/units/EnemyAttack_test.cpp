/*
 * Checks how an enemy's attack is timed. The animation's speed is set so that the attack ends when
 * the enemy has walked half its drawn width, after which the walk animation returns at speed 1. An
 * enemy that stands still attacks at the animation's own pace, and some types do not attack at
 * all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "game/units/Enemy.h"
#include "support/EnemyFixture.h"

namespace nestguard {

namespace {

float attackSeconds(const Enemy* enemy) {
    // The duration counts animation frames, 30 to a second: 45 of them would give 1.5 s.
    return static_cast<float>(enemy->getSkeleton()->getAnimation()->getMovementDuration("attack")) /
           30;
}

float animationSpeed(const Enemy* enemy) {
    return enemy->getSkeleton()->getAnimation()->getSpeedScale();
}

}  // namespace

TEST_F(EnemyTest, AttackTimeIsTheLengthOfTheAttackMovement) {
    for (EnemyType type : {EnemyType::Ghost, EnemyType::Spider, EnemyType::Chomper,
                           EnemyType::ThreadSpider, EnemyType::Bull}) {
        Enemy* enemy = makeEnemy(type);
        EXPECT_GT(enemy->getAttackTime(), 0);
        EXPECT_FLOAT_EQ(enemy->getAttackTime(), attackSeconds(enemy));
    }
    EXPECT_EQ(makeEnemy(EnemyType::Slime)->getAttackTime(), 0);
}

// A spider 256 wide at 100 points a second walks half its width in 1.28 s: the attack is
// stretched to end just then, and the walk animation comes back at its own speed.
TEST_F(EnemyTest, TheAttackEndsAsTheEnemyHasWalkedHalfItsWidth) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 100);
    runFrames(1);
    spider->attack();
    EXPECT_TRUE(spider->isAttacking());
    EXPECT_EQ(movement(spider), "attack");
    // The scale is the attack's own length over the time to fill: 0.64 s of attack would play at
    // 0.5.
    EXPECT_FLOAT_EQ(animationSpeed(spider), attackSeconds(spider) / 1.28f);
    // 1.28 s are 76.8 frames, so the attack still runs after 76 and is over after 78.
    runFrames(76);
    EXPECT_EQ(movement(spider), "attack");
    runFrames(2);
    EXPECT_EQ(movement(spider), "move");
    EXPECT_FLOAT_EQ(animationSpeed(spider), 1.0f);
    EXPECT_TRUE(spider->isAttacking());  // cleared only when a boss walks on after a catch
}

TEST_F(EnemyTest, TheAttackFollowsTheDrawnWidthAndTheSpeedScale) {
    Enemy* chomper = makeEnemy(EnemyType::Chomper, kRight, kHome, 100, 64);
    chomper->setScale(0.5f);  // 256 wide on screen
    chomper->setSpeedScale(0.5f, true);
    runFrames(1);
    chomper->attack();
    EXPECT_EQ(movement(chomper), "fight");
    // 128 points at 32 points a second.
    EXPECT_FLOAT_EQ(animationSpeed(chomper), attackSeconds(chomper) / 4.0f);
    // 4 s are 240 frames; this stops one short of them.
    runFrames(239);
    EXPECT_EQ(movement(chomper), "fight");
    runFrames(2);
    EXPECT_EQ(movement(chomper), "move");
}

TEST_F(EnemyTest, SlimesBallsAndSpiderEggsDoNotAttack) {
    for (EnemyType type : {EnemyType::Slime, EnemyType::Ball, EnemyType::SpiderEgg}) {
        Enemy* enemy = makeEnemy(type);
        runFrames(1);
        enemy->attack();
        EXPECT_FALSE(enemy->isAttacking());
    }
}

TEST_F(EnemyTest, AStandingEnemyAttacksAtTheAnimationsOwnPace) {
    Enemy* spider = makeEnemy(EnemyType::Spider, kRight, kHome, 100, 0);
    runFrames(1);
    spider->attack();
    EXPECT_EQ(movement(spider), "attack");
    // At speed 0 the half width is never covered, so there is no walking time to fit the attack
    // to.
    EXPECT_FLOAT_EQ(animationSpeed(spider), 1.0f);
    // The cast drops a part of a frame; the 2 extra frames make up for it.
    runFrames(static_cast<int>(attackSeconds(spider) * 60) + 2);
    EXPECT_EQ(movement(spider), "move");
}

}  // namespace nestguard
