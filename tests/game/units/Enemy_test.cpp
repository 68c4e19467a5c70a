/*
 * Follows single enemies from creation to escape or death by stepping the clock and reading their
 * state back. A test makes an enemy, lets runFrames advance it at 60 frames a second, and compares
 * status, actions, animation and position with what the elapsed time should give. A status set by
 * a test is a request that the next update picks up: Catching turns into Retreating or back into
 * Walking, and Killed turns into Dying and then Dead. The first update also starts the path, so
 * tests that need a walking enemy run at least one frame before they act. Monsters released along
 * the way are read from the fixture's field, not from the enemy.
 */
#include "game/units/Enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "support/EnemyFixture.h"

namespace nestguard {

namespace {

// One row per kind. A row without a skeleton leaves the position empty, and its shine flag is not
// read because the check sits inside the skeleton branch.
struct LookCase {
    EnemyType type;
    float width;
    float height;
    ng::Vec2 skeletonAt;  // where the skeleton stands in the box; ignored without one
    bool hasSkeleton;
    bool shines;
};

}  // namespace

TEST_F(EnemyTest, EachKindHasItsOwnBoxSkeletonAndEyeShine) {
    const std::vector<LookCase> cases = {
        {EnemyType::Ghost, 256, 256, {128, 100}, true, true},
        {EnemyType::Spider, 256, 200, {128, 0}, true, true},
        {EnemyType::Chomper, 512, 600, {256, 100}, true, true},
        {EnemyType::Slime, 256, 200, {}, false, false},
        {EnemyType::ThreadSpider, 256, 200, {128, 0}, true, true},
        {EnemyType::SpiderEgg, 50, 50, {25, 25}, true, false},
        {EnemyType::Ball, 120, 120, {}, false, false},
        {EnemyType::Bull, 512, 600, {256, 100}, true, true},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Enemy* enemy = makeEnemy(c.type);
        EXPECT_EQ(enemy->getContentSize().width, c.width);
        EXPECT_EQ(enemy->getContentSize().height, c.height);
        EXPECT_EQ(enemy->getPosition(), kRight);
        EXPECT_EQ(enemy->getStatus(), EnemyStatus::Created);
        // This has to be an ASSERT: the lines below dereference the skeleton, so a mismatch must
        // end the test here instead of crashing it. The kinds after the failing one then go
        // unchecked.
        ASSERT_EQ(enemy->getSkeleton() != nullptr, c.hasSkeleton);
        if (c.hasSkeleton) {
            EXPECT_EQ(enemy->getChildByTag(Enemy::kSkeletonTag), enemy->getSkeleton());
            EXPECT_EQ(enemy->getSkeleton()->getLocalZOrder(), Enemy::kSkeletonZOrder);
            EXPECT_EQ(enemy->getSkeleton()->getPosition(), c.skeletonAt);
            EXPECT_EQ(enemy->getSkeleton()->getActionByTag(Enemy::kEyeShineTag) != nullptr,
                      c.shines);
        }
        // These run for every kind, so they also prove the absence: a ball has no skeleton and
        // neither of the two pictures.
        EXPECT_EQ(enemy->getSlimePicture() != nullptr, c.type == EnemyType::Slime);
        EXPECT_EQ(enemy->getThreadPicture() != nullptr, c.type == EnemyType::ThreadSpider);
    }
}

TEST_F(EnemyTest, ANewEnemyHasItsDefaults) {
    Enemy* enemy = makeEnemy(EnemyType::Spider, kRight, kHome, 42, 75);
    EXPECT_EQ(enemy->getHp(), 42);
    EXPECT_EQ(enemy->getSpeed(), 75);
    EXPECT_EQ(enemy->getSpeedScale(), 1.0f);
    EXPECT_EQ(enemy->getGold(), 0);
    EXPECT_EQ(enemy->getDiamond(), 0);
    EXPECT_EQ(enemy->getBornPosition(), kRight);
    EXPECT_EQ(enemy->getTargetPosition(), kHome);
    EXPECT_FALSE(enemy->isAttacking());
    EXPECT_FALSE(enemy->hasSpawnedEscort());
    EXPECT_FALSE(enemy->isHitFlashing());
    // The list does not start empty. Its one record is the placeholder that also closes a split
    // copy's list, and index 0 points at it.
    EXPECT_EQ(enemy->getMoveActions().size(), 1u);
    EXPECT_EQ(enemy->getActionIndex(), 0);
    EXPECT_FALSE(enemy->getIsBoss());
    EXPECT_FALSE(enemy->getPerishPalsy());
    EXPECT_EQ(enemy->getPalsyScale(), 1.0f);
    EXPECT_EQ(enemy->getPalsyTime(), 3.0f);
    EXPECT_FALSE(enemy->getPerishPregnent());
    EXPECT_TRUE(enemy->getCanAttack());
    EXPECT_FALSE(enemy->getSplitWithTimer());
    EXPECT_EQ(enemy->getSplitCount(), 1);
    EXPECT_EQ(enemy->getSplitTime(), 0);
    EXPECT_EQ(enemy->getTime(), 0);
    EXPECT_EQ(enemy->getAttackType(), EnemyAttackType::FleeAfterCatch);
}

// The valid kinds run from 1 to 8, so 0 and 9 are the nearest values beyond either end. Creation
// answers with null, which a caller has to check before using the enemy.
TEST_F(EnemyTest, AKindOutsideTheTableIsNotBuilt) {
    EXPECT_EQ(Enemy::create(static_cast<EnemyType>(0), 10, 100, kRight, kHome, &field), nullptr);
    EXPECT_EQ(Enemy::create(static_cast<EnemyType>(9), 10, 100, kRight, kHome, &field), nullptr);
}

// Node and picture are both anchored at the middle of the bottom edge, so a vertical squeeze keeps
// the feet on the ground. The picture's x of 128 is half of the 256 wide box.
TEST_F(EnemyTest, SlimeStandsOnItsBottomEdgeAndWobbles) {
    Enemy* slime = makeEnemy(EnemyType::Slime);
    EXPECT_EQ(slime->getAnchorPoint(), ng::Vec2(0.5f, 0));
    ng::Sprite* picture = slime->getSlimePicture();
    EXPECT_EQ(picture->getAnchorPoint(), ng::Vec2(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), ng::Vec2(128, 0));
    ASSERT_NE(picture->getActionByTag(Enemy::kWobbleTag), nullptr);
    runFrames(60);  // one second: squeezed flat and wide
    EXPECT_NEAR(picture->getScaleX(), 1.2f, 1e-3);
    EXPECT_NEAR(picture->getScaleY(), 0.8f, 1e-3);
    // The second half of the wobble, so one full cycle takes 120 frames. The tolerance is there
    // because steps of 1/60 s do not add up exactly in floating point.
    runFrames(60);
    EXPECT_NEAR(picture->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(picture->getScaleY(), 1.0f, 1e-3);
}

TEST_F(EnemyTest, ThreadSpiderHangsFromItsThread) {
    Enemy* spider = makeEnemy(EnemyType::ThreadSpider);
    ng::Sprite* thread = spider->getThreadPicture();
    EXPECT_EQ(thread->getAnchorPoint(), ng::Vec2(0.5f, 0));
    EXPECT_EQ(thread->getPosition(), ng::Vec2(100, 100));
    EXPECT_GT(thread->getContentSize().height, 0);
}

// The shine tints the skeleton, not the node. Thirty frames are half a second, so the colour is
// read at the darkest point and again when the cycle closes.
TEST_F(EnemyTest, EyeShineDarkensForHalfASecondAndBrightensAgain) {
    Enemy* ghost = makeEnemy(EnemyType::Ghost);
    runFrames(30);
    EXPECT_EQ(ghost->getSkeleton()->getColor(), ng::Color3B(95, 95, 95));
    runFrames(30);
    EXPECT_EQ(ghost->getSkeleton()->getColor(), ng::Color3B(255, 255, 255));
}

namespace {

struct MirrorCase {
    EnemyType type;
    bool turns;  // mirrored at all when born left
};

}  // namespace

// Born left means strictly left of half the visible width: a monster born on the centre line
// faces the same way as one born on the right.
TEST_F(EnemyTest, KindsThatTurnFaceRightWhenBornLeftOfTheCentre) {
    float half = ng::Director::getInstance()->getVisibleSize().width / 2;
    const std::vector<MirrorCase> cases = {
        {EnemyType::Ghost, false}, {EnemyType::Spider, true},       {EnemyType::Chomper, true},
        {EnemyType::Slime, true},  {EnemyType::ThreadSpider, true}, {EnemyType::SpiderEgg, false},
        {EnemyType::Ball, true},   {EnemyType::Bull, true},
    };
    for (const MirrorCase& c : cases) {
        // Half a point to each side of the centre and the centre itself: of the three, just the
        // first is strictly left, so a change from < to <= would fail on the middle one.
        for (float x : {half - 0.5f, half, half + 0.5f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(x));
            Enemy* enemy = makeEnemy(c.type, {x, 300});
            bool mirrored = c.turns && x < half;
            // Mirroring happens at a different level for each look. A slime flips its picture and
            // the others turn their skeleton, both leaving the node's scale at 1; a ball has
            // neither, so the node itself is scaled to -1.
            if (c.type == EnemyType::Slime) {
                EXPECT_EQ(enemy->getSlimePicture()->isFlippedX(), mirrored);
                EXPECT_EQ(enemy->getScaleX(), 1);
            } else if (c.type == EnemyType::Ball) {
                EXPECT_EQ(enemy->getScaleX(), mirrored ? -1 : 1);
            } else {
                EXPECT_EQ(enemy->getSkeleton()->getScaleX(), mirrored ? -1 : 1);
                EXPECT_EQ(enemy->getScaleX(), 1);
            }
        }
    }
}

// Creation alone starts no path. The first update does that, together with the change to Walking
// and the move animation.
TEST_F(EnemyTest, TheFirstUpdateStartsThePath) {
    Enemy* enemy = makeEnemy(EnemyType::Spider);
    EXPECT_EQ(enemy->getActionByTag(Enemy::kPathTag), nullptr);
    runFrames(1);
    EXPECT_EQ(enemy->getStatus(), EnemyStatus::Walking);
    EXPECT_NE(enemy->getActionByTag(Enemy::kPathTag), nullptr);
    EXPECT_EQ(movement(enemy), "move");
}

// --- Hit animation ---

TEST_F(EnemyTest, TwoHitsWithinATenthOfASecondPlayTheHitAnimationOnce) {
    Enemy* ghost = makeEnemy(EnemyType::Ghost);
    runFrames(1);
    ghost->beHit();
    EXPECT_TRUE(ghost->isHitFlashing());
    EXPECT_EQ(movement(ghost), "hit");
    // Three frames carry the animation past its start. Without them a restart by the second hit
    // would leave the same frame number and go unnoticed.
    runFrames(3);
    float frameBefore = ghost->getSkeleton()->getAnimation()->getCurrentFrame();
    ghost->beHit();  // guarded: the animation is not started again
    EXPECT_EQ(ghost->getSkeleton()->getAnimation()->getCurrentFrame(), frameBefore);
    // Three and three frames make 6/60 = 0.1 s since the first hit. The second hit did not extend
    // the flash, or it would still be on here.
    runFrames(3);  // 0.1 s after the first hit
    EXPECT_FALSE(ghost->isHitFlashing());
    EXPECT_EQ(movement(ghost), "move");
    EXPECT_EQ(ghost->getSkeleton()->getActionByTag(Enemy::kHitTag), nullptr);
    ghost->beHit();  // a later hit plays again
    EXPECT_EQ(movement(ghost), "hit");
}

// Slime and ball have no skeleton at all, while bull and egg have one without a hit reaction, so
// beHit must cope with both cases and leave the flashing flag unset. The thread spider goes on to
// stand where the ghost goes back to move.
TEST_F(EnemyTest, HitAnimationOnlyForKindsThatHaveOneAndTheThreadSpiderStandsAfterIt) {
    Enemy* threadSpider = makeEnemy(EnemyType::ThreadSpider);
    Enemy* bull = makeEnemy(EnemyType::Bull);
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    Enemy* slime = makeEnemy(EnemyType::Slime);
    Enemy* ball = makeEnemy(EnemyType::Ball);
    runFrames(1);
    for (Enemy* enemy : {threadSpider, bull, egg, slime, ball}) {
        enemy->beHit();
    }
    EXPECT_EQ(movement(threadSpider), "hit");
    EXPECT_NE(threadSpider->getSkeleton()->getActionByTag(Enemy::kHitTag), nullptr);
    EXPECT_EQ(movement(bull), "move");
    EXPECT_EQ(movement(egg), "idle");
    for (Enemy* enemy : {bull, egg, slime, ball}) {
        EXPECT_FALSE(enemy->isHitFlashing());
    }
    runFrames(6);
    EXPECT_EQ(movement(threadSpider), "stand");
}

// --- Catches ---

TEST_F(EnemyTest, AFleeingEnemyFadesAndReachesEscapedAtItsBirthPointIn0_8s) {
    Enemy* spider = makeEnemy(EnemyType::Spider);
    runFrames(30);
    ng::Vec2 caughtAt = spider->getPosition();
    // The enemy must have left its birth point, or the later check that it returned there would
    // pass without any retreat.
    ASSERT_NE(caughtAt, kRight);
    spider->setStatus(EnemyStatus::Catching);
    runFrames(1);
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Retreating);
    EXPECT_FALSE(spider->getCanAttack());
    int frames = framesUntil(spider, EnemyStatus::Escaped);
    // 0.8 s at 60 frames a second is 48 frames, give or take one for rounding.
    EXPECT_NEAR(frames, 48, 1);
    EXPECT_EQ(spider->getPosition(), kRight);
    EXPECT_EQ(spider->getOpacity(), 0);
    // Node and skeleton are both checked, because the retreat has to fade the two of them.
    EXPECT_EQ(spider->getSkeleton()->getOpacity(), 0);
}

TEST_F(EnemyTest, ABossThatCatchesStandsStillOneSecondThenWalksOnAndMayCatchAgain) {
    Enemy* boss = makeEnemy(EnemyType::Bull);
    boss->setIsBoss(true);
    boss->setAttackType(EnemyAttackType::StayAfterCatch);
    runFrames(30);
    boss->attack();
    ASSERT_TRUE(boss->isAttacking());
    boss->setStatus(EnemyStatus::Catching);
    runFrames(1);
    ng::Vec2 caughtAt = boss->getPosition();
    // With StayAfterCatch the status goes straight back to Walking, so it cannot tell that the
    // boss is paused. The pause shows in the cleared attack permission and in the position
    // standing still.
    EXPECT_EQ(boss->getStatus(), EnemyStatus::Walking);
    EXPECT_FALSE(boss->getCanAttack());
    // With the frame above this makes 59 frames, just short of the one second pause. The three
    // frames further down bring it to 62, just past it, so rounding cannot blur either check.
    runFrames(58);
    EXPECT_EQ(boss->getPosition(), caughtAt);
    EXPECT_FALSE(boss->getCanAttack());
    EXPECT_TRUE(boss->isAttacking());
    runFrames(3);
    EXPECT_TRUE(boss->getCanAttack());
    // The attacking flag set before the catch outlasts the pause and is cleared with its end,
    // which is what lets the boss catch again.
    EXPECT_FALSE(boss->isAttacking());
    runFrames(10);
    EXPECT_LT(boss->getPosition().x, caughtAt.x);  // walking on towards the home holes
}

// --- Death effects ---

namespace {

// In every row exactly one of the two fade flags is set. The spider egg fades as a node although
// it has a skeleton, so having a skeleton does not decide which one fades.
struct DeathCase {
    EnemyType type;
    float rotation;  // born and killed right of the centre
    float rise;
    bool nodeFades;
    bool skeletonFades;
};

}  // namespace

TEST_F(EnemyTest, EachDeathEffectEndsInDeadAfter0_2s) {
    const std::vector<DeathCase> cases = {
        {EnemyType::Ghost, 0, 100, false, true},      {EnemyType::Spider, 45, 0, false, true},
        {EnemyType::Chomper, 45, 0, false, true},     {EnemyType::Slime, 45, 0, true, false},
        {EnemyType::ThreadSpider, 0, 0, false, true}, {EnemyType::SpiderEgg, 0, 0, true, false},
        {EnemyType::Ball, 45, 0, true, false},        {EnemyType::Bull, 45, 0, false, true},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Enemy* enemy = makeEnemy(c.type);
        runFrames(1);
        enemy->setStatus(EnemyStatus::Killed);
        runFrames(1);
        EXPECT_EQ(enemy->getStatus(), EnemyStatus::Dying);
        // Read after the frame that starts the effect. The ghost still rises its full 100 from
        // here, so the effect makes its first movement on the next frame.
        ng::Vec2 killedAt = enemy->getPosition();
        EXPECT_EQ(enemy->getActionByTag(Enemy::kPathTag), nullptr);
        // 0.2 s is 12 frames: after 11 the enemy must still be dying, and the twelfth makes it
        // dead.
        runFrames(11);
        EXPECT_EQ(enemy->getStatus(), EnemyStatus::Dying);
        runFrames(1);
        EXPECT_EQ(enemy->getStatus(), EnemyStatus::Dead);
        EXPECT_FLOAT_EQ(enemy->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(enemy->getPositionY(), killedAt.y + c.rise);
        // An unchanged x shows that the walk really stopped with the kill and did not go on
        // beneath the effect.
        EXPECT_EQ(enemy->getPositionX(), killedAt.x);
        EXPECT_EQ(enemy->getOpacity() == 0, c.nodeFades);
        if (enemy->getSkeleton() != nullptr) {
            EXPECT_EQ(enemy->getSkeleton()->getOpacity() == 0, c.skeletonFades);
        }
    }
}

TEST_F(EnemyTest, TheGhostsSkeletonShrinksAndTheSpiderEggPlaysItsDeathSlowly) {
    Enemy* ghost = makeEnemy(EnemyType::Ghost);
    Enemy* egg = makeEnemy(EnemyType::SpiderEgg);
    runFrames(1);
    ghost->setStatus(EnemyStatus::Killed);
    egg->setStatus(EnemyStatus::Killed);
    // One frame to start the effects and twelve for their 0.2 s.
    runFrames(13);
    EXPECT_NEAR(ghost->getSkeleton()->getScaleX(), 0.85f, 1e-4);
    EXPECT_EQ(movement(egg), "die");
    EXPECT_FLOAT_EQ(egg->getSkeleton()->getAnimation()->getSpeedScale(), 0.3f);
}

// The side is judged with the same strict comparison as mirroring: an enemy exactly on the centre
// line counts as right, so it tips by +45 and keeps its skeleton unmirrored, while one point
// further left gives -45.
TEST_F(EnemyTest, TippingOverTurnsClockwiseFromTheCentreOnAndAnticlockwiseLeftOfIt) {
    float half = ng::Director::getInstance()->getVisibleSize().width / 2;
    Enemy* onCentre = makeEnemy(EnemyType::Spider, {half, 300});
    Enemy* left = makeEnemy(EnemyType::Spider, {half - 1, 300});
    // Killed before they have taken a step, so they die where they were born.
    onCentre->setStatus(EnemyStatus::Killed);
    left->setStatus(EnemyStatus::Killed);
    runFrames(14);
    EXPECT_FLOAT_EQ(onCentre->getRotation(), 45);
    EXPECT_FLOAT_EQ(left->getRotation(), -45);
    EXPECT_EQ(onCentre->getSkeleton()->getScaleX(), 1);
}

TEST_F(EnemyTest, AKillStopsEveryActionOfTheNodeButNotTheLooks) {
    Enemy* slime = makeEnemy(EnemyType::Slime);
    slime->setSplitWithTimer(true);
    slime->setSplitTime(0.1f);
    // The split timer counts from the second frame, so 0.1 s is up after about seven. The squash
    // lasts half a second and is therefore still running at the tenth.
    runFrames(10);  // split: squash, hop and flash running
    ASSERT_NE(slime->getActionByTag(Enemy::kSquashTag), nullptr);
    slime->setStatus(EnemyStatus::Killed);
    runFrames(1);
    EXPECT_EQ(slime->getActionByTag(Enemy::kSquashTag), nullptr);
    // The wobble runs on the picture, a different node from the slime itself, so stopping the
    // slime's own actions does not touch it.
    EXPECT_NE(slime->getSlimePicture()->getActionByTag(Enemy::kWobbleTag), nullptr);
}

TEST_F(EnemyTest, ARetreatingEnemyEscapesWhateverItsHitPoints) {
    Enemy* spider = makeEnemy(EnemyType::Spider);
    runFrames(10);
    spider->setStatus(EnemyStatus::Catching);
    runFrames(1);
    ASSERT_EQ(spider->getStatus(), EnemyStatus::Retreating);
    // Losing hit points during the retreat must not turn it into a death. The status still reaches
    // Escaped after the usual 48 frames, at the birth point.
    spider->loseHp(1000);  // a bullet the battle lets through anyway
    EXPECT_EQ(framesUntil(spider, EnemyStatus::Escaped), 48);
    EXPECT_EQ(spider->getPosition(), kRight);
}

// --- Missing skeletons ---

class EnemyWithoutSkeletonsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // Runs after the base set-up, so that whatever skeleton data it registered is gone before
        // a test creates its first enemy.
        ng::ArmatureDataManager::getInstance()->removeAll();
    }
};

TEST_F(EnemyWithoutSkeletonsTest, EveryKindStillWalksIsHitAttacksSpitsAndDies) {
    std::vector<Enemy*> enemies;
    for (int kind = 1; kind <= 8; ++kind) {
        Enemy* enemy = makeEnemy(static_cast<EnemyType>(kind), kRight, kHome, 100, 144);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getSkeleton(), nullptr);
        // The box must come from the kind and not from the skeleton, or it would be empty here.
        EXPECT_GT(enemy->getContentSize().width, 0);
        EnemyActions escorted = step({856, 320}, 144);
        escorted.positionTriggerEnemys = {record(EnemyType::Spider)};
        // The step carrying the escort comes first and an empty record closes the list, the same
        // shape a split copy's list has.
        enemy->setMoveActions({escorted, EnemyActions()});
        enemies.push_back(enemy);
    }
    // One frame starts the walk and sixty more make a second, in which a walker at speed 144
    // covers 144 points.
    runFrames(61);
    for (Enemy* enemy : enemies) {
        enemy->beHit();
        enemy->attack();
    }
    runFrames(60);  // the chomper spits from where it stands; the spider egg never walks
    // Eight kinds less the egg, which never walks and so never reaches the step that releases the
    // escort.
    EXPECT_EQ(field.messageCalls().size(), 7u);
    for (Enemy* enemy : enemies) {
        enemy->setStatus(EnemyStatus::Killed);
    }
    // One frame to start the death effect, twelve for its 0.2 s and one to spare.
    runFrames(14);
    for (Enemy* enemy : enemies) {
        EXPECT_EQ(enemy->getStatus(), EnemyStatus::Dead);
    }
}

}  // namespace nestguard
