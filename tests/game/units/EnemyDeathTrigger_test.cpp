/*
 * Checks what an enemy sets off when it dies: a palsy on the eggs around it and the release of the
 * monsters it carries. Both depend on a flag of their own and start in the frame that turns Killed
 * into Dying. The palsy reaches eggs that touch the enemy's box scaled about its centre, which is
 * why scaleRect is tested first. Released monsters are asked for through the battle field, and the
 * last test runs enemies that have none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Rect.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "support/EnemyFixture.h"

namespace nestguard {

namespace {

struct ScaleCase {
    ng::Rect rect;
    float factor;
    ng::Rect scaled;
};

}  // namespace

TEST(EnemyScaleRect, ScalesAboutTheCentre) {
    // In the first case the centre (5, 10) stays put while the size doubles to 20 x 40, so the
    // origin moves to (5 - 20 / 2, 10 - 40 / 2) = (-5, -10). Factor 0 leaves an empty box at the
    // centre.
    const std::vector<ScaleCase> cases = {
        {{0, 0, 10, 20}, 2, {-5, -10, 20, 40}},
        {{100, 50, 256, 200}, 0.5f, {164, 100, 128, 100}},
        {{100, 50, 256, 200}, 1, {100, 50, 256, 200}},
        {{-10, -10, 20, 20}, 0, {0, 0, 0, 0}},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(scaleRect(c.rect, c.factor), c.scaled);
    }
}

// Adds eggs to the enemy fixture. Each egg goes into the scene, which runs its frames, and into
// the field, which stands for the battle that eggs and enemies share.
class EnemyDeathTriggerTest : public EnemyTest {
protected:
    Egg* makeEgg(ng::Vec2 born, ng::Vec2 hole) {
        Egg* egg = Egg::create(WeaponType::Normal, 1, born, hole, &field);
        EXPECT_NE(egg, nullptr);
        scene->addChild(egg, 14);
        egg->scheduleUpdate();
        field.addEgg(egg);
        return egg;
    }

    Egg* makeReadyEgg(ng::Vec2 hole) {
        Egg* egg = makeEgg(hole, hole);
        // An egg born at its hole needs only the hop, well under 120 frames. The limit turns an
        // egg that never gets ready into a failed check instead of an endless loop.
        for (int frame = 0; frame < 120 && egg->getStatus() != EggStatus::Ready; ++frame) {
            runFrames(1);
        }
        EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
        return egg;
    }
};

// A spider's box is 256 x 200 about (1000, 320); twice that reaches x 744 .. 1256 and
// y 120 .. 520. Eggs are 70 x 80 about their position.
TEST_F(EnemyDeathTriggerTest, DyingParalysesOnlyEggsAtHomeInsideTheScaledBox) {
    // This egg's box spans x 765 .. 835: outside the spider's own box, which starts at 872, but
    // inside the doubled one from 744. The next egg ends at 735 and just misses it.
    Egg* inScaledArea = makeReadyEgg({800, 320});
    Egg* outside = makeReadyEgg({700, 320});
    Egg* alreadyFainted = makeReadyEgg({1000, 250});
    alreadyFainted->palsy(0.25f);
    // Its box reaches down to about y 457 and so overlaps the scaled box, which ends at 520. Only
    // its Walking status spares it.
    Egg* walkingIn = makeEgg({1000, 500}, {1000, 100});
    runFrames(2);
    ASSERT_EQ(walkingIn->getStatus(), EggStatus::Walking);
    ASSERT_EQ(alreadyFainted->getStatus(), EggStatus::Fainted);

    Enemy* spider = makeEnemy(EnemyType::Spider);
    spider->setPerishPalsy(true);
    spider->setPalsyScale(2);
    spider->setPalsyTime(1.5f);
    spider->setStatus(EnemyStatus::Killed);
    runFrames(1);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Dying);
    EXPECT_EQ(inScaledArea->getStatus(), EggStatus::Fainted);
    EXPECT_EQ(outside->getStatus(), EggStatus::Ready);
    EXPECT_EQ(walkingIn->getStatus(), EggStatus::Walking);

    // 81 frames after the death are 1.35 s, still short of the 1.5 s palsy, while 101 frames are
    // past it.
    runFrames(80);  // past the earlier quarter second: the new palsy's time counts
    EXPECT_EQ(alreadyFainted->getStatus(), EggStatus::Fainted);
    EXPECT_EQ(inScaledArea->getStatus(), EggStatus::Fainted);
    runFrames(20);  // 1.6 s after the death
    EXPECT_EQ(alreadyFainted->getStatus(), EggStatus::Ready);
    EXPECT_EQ(inScaledArea->getStatus(), EggStatus::Ready);
}

TEST_F(EnemyDeathTriggerTest, WithoutThePalsyFlagNoEggIsParalysed) {
    Egg* under = makeReadyEgg(kRight);
    Enemy* spider = makeEnemy(EnemyType::Spider);
    // The egg stands right at the spider, so only the missing flag can keep it from fainting.
    spider->setPalsyScale(3);
    spider->setStatus(EnemyStatus::Killed);
    runFrames(1);
    EXPECT_EQ(under->getStatus(), EggStatus::Ready);
}

TEST_F(EnemyTest, DyingReleasesItsMonstersWhereItFell) {
    Enemy* ghost = makeEnemy(EnemyType::Ghost, kRight, kHome, 100, 100);
    ghost->setPerishPregnent(true);
    // The health values 5 and 6 tell the two records apart, so the checks below also prove their
    // order.
    ghost->setPerishPregnentEnemys({record(EnemyType::Spider, 5), record(EnemyType::Slime, 6)});
    // After the first frame the ghost walks for 30, about 50 points, so the place where it falls
    // differs from its birth point.
    runFrames(31);
    ghost->setStatus(EnemyStatus::Killed);
    runFrames(1);  // the rise starts with the next frame
    ng::Vec2 fellAt = ghost->getPosition();
    ASSERT_LT(fellAt.x, kRight.x);
    ASSERT_EQ(field.messageCalls().size(), 2u);
    EXPECT_EQ(field.messageCalls()[0].message.health, 5);
    EXPECT_EQ(field.messageCalls()[1].message.health, 6);
    for (const auto& call : field.messageCalls()) {
        EXPECT_EQ(call.position, fellAt);
        EXPECT_FALSE(call.useClock);
        EXPECT_TRUE(call.deferred);
    }
    ASSERT_EQ(field.created().size(), 2u);
    runFrames(30);
    EXPECT_EQ(field.created()[0]->getStatus(), EnemyStatus::Walking);
    // The released monster walks on from where the ghost fell, towards the home holes on the left.
    EXPECT_LT(field.created()[0]->getPositionX(), fellAt.x);
}

TEST_F(EnemyTest, WithoutTheReleaseFlagDyingReleasesNothing) {
    Enemy* ghost = makeEnemy(EnemyType::Ghost);
    ghost->setPerishPregnentEnemys({record(EnemyType::Spider)});
    ghost->setStatus(EnemyStatus::Killed);
    runFrames(20);
    EXPECT_TRUE(field.messageCalls().empty());
    EXPECT_EQ(ghost->getStatus(), EnemyStatus::Dead);
}

TEST_F(EnemyTest, WithoutABattleAnEnemyStillSplitsHatchesAndDiesQuietly) {
    // With a null battle there is no one to ask for new monsters or for eggs to paralyse. Every
    // trigger is switched on for all three enemies, so each has to get past its own calls.
    Enemy* slime = Enemy::create(EnemyType::Slime, 10, 100, kRight, kHome, nullptr);
    Enemy* egg = Enemy::create(EnemyType::SpiderEgg, 10, 100, kRight, kHome, nullptr);
    Enemy* spider = Enemy::create(EnemyType::Spider, 10, 100, kRight, kHome, nullptr);
    for (Enemy* enemy : {slime, egg, spider}) {
        scene->addChild(enemy);
        enemy->scheduleUpdate();
        enemy->setSplitWithTimer(true);
        enemy->setSplitTime(0.1f);
        enemy->setSplitEnemys({record(EnemyType::Spider)});
        enemy->setPerishPalsy(true);
        enemy->setPerishPregnent(true);
        enemy->setPerishPregnentEnemys({record(EnemyType::Spider)});
    }
    // 2 s cover many split times of 0.1 s. The spider egg is Dead by then without having been
    // killed here; the other two are killed below.
    runFrames(120);
    EXPECT_EQ(egg->getStatus(), EnemyStatus::Dead);
    slime->setStatus(EnemyStatus::Killed);
    spider->setStatus(EnemyStatus::Killed);
    runFrames(20);
    EXPECT_EQ(slime->getStatus(), EnemyStatus::Dead);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Dead);
}

}  // namespace nestguard
