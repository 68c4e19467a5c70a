/*
 * Drives eggs frame by frame through their life and checks status, movement, position and energy
 * at chosen moments. An egg goes from Created to Walking, hops at its hole and becomes Ready;
 * palsy takes it to Fainted and back, and setting Caught leads through Dying to Dead. Most changes
 * appear only after frames have run, so the tests count frames to land just before and just after
 * a change. The fixture supplies the scene, the eggs and the frame runner; kExactFrame steps of
 * 1/64 s add up without rounding error where a limit is tight.
 */
#include "game/units/Egg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RandomSource.h"
#include "support/EggFixture.h"

namespace nestguard {

namespace {

constexpr float kNear = 0.01f;

// The scene's children at depth `z`: the light (4) and the shadow (5) of standing eggs.
std::vector<ng::Node*> childrenAtDepth(const ng::Node* parent, int z) {
    // Looks at direct children only: the light and shadow hang on the scene beside the egg, not
    // inside it.
    std::vector<ng::Node*> found;
    for (ng::Node* child : parent->getChildren()) {
        if (child->getLocalZOrder() == z) {
            found.push_back(child);
        }
    }
    return found;
}

}  // namespace

TEST_F(EggTest, LooksLikeItsWeaponInA70By80Box) {
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        Egg* egg = makeEgg(static_cast<WeaponType>(weapon), 1, {200, 100}, kHole);
        // The box is centred on the egg's position: 200 - 35 = 165 and 100 - 40 = 60.
        ng::Rect box = egg->getBoundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, 165);
        EXPECT_FLOAT_EQ(box.origin.y, 60);
        EXPECT_FLOAT_EQ(box.size.width, 70);
        EXPECT_FLOAT_EQ(box.size.height, 80);
        ng::Armature* skeleton = egg->getSkeleton();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->getParent(), egg);
        EXPECT_EQ(skeleton->getLocalZOrder(), 10);
        // Relative to the egg's lower left corner, this is the middle of the bottom edge of the 70
        // wide box.
        EXPECT_EQ(skeleton->getPosition(), (ng::Vec2{35, 0}));
        EXPECT_FLOAT_EQ(skeleton->getScaleX(), 0.2f);
        EXPECT_FLOAT_EQ(skeleton->getScaleY(), 0.2f);
        // Before any power-up the displayed weapon index equals the weapon's own number.
        EXPECT_EQ(weaponDisplay(egg), weapon);
        EXPECT_EQ(egg->getStatus(), EggStatus::Created);
    }
}

TEST_F(EggTest, WalksFromItsBirthPointToItsHoleThenHopsAndIsReady) {
    // 400 points at 200 points a second.
    Egg* egg = makeEgg(WeaponType::Shotgun, 1, {168, 320}, kHole);
    EXPECT_FLOAT_EQ(egg->getMoveTime(), 2.0f);
    // The first frame only turns Created into Walking, so the walk is timed from here.
    runFrames(1);
    EXPECT_EQ(egg->getStatus(), EggStatus::Walking);
    EXPECT_EQ(movement(egg), "move");
    EXPECT_FALSE(egg->canBeAttacked());
    EXPECT_FALSE(egg->canFire());

    runFrames(60);  // one second of the two
    // 168 + 200 gives 368 after one second. The tolerance of 4 covers one frame's step, 200 / 60
    // or about 3.3 points.
    EXPECT_NEAR(egg->getPositionX(), 368, 4);
    EXPECT_EQ(egg->getStatus(), EggStatus::Walking);
    EXPECT_TRUE(childrenAtDepth(scene, 4).empty());

    // Together with the 60 frames above this makes 121, one more than the 120 that two seconds
    // take, so the arrival has been handled.
    runFrames(61);  // arrived: idle look, light and shadow, the hop begins
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
    EXPECT_EQ(egg->getStatus(), EggStatus::Walking);
    for (int z : {4, 5}) {
        auto pictures = childrenAtDepth(scene, z);
        ASSERT_EQ(pictures.size(), 1u) << "depth " << z;
        EXPECT_EQ(pictures[0]->getPosition(), kHole - ng::Vec2(0, 30));
        EXPECT_FLOAT_EQ(pictures[0]->getScaleX(), 0.4f);
        EXPECT_FLOAT_EQ(pictures[0]->getScaleY(), 0.4f);
    }

    // The hop lasts 0.4 s, or 24 frames, and 12 frames put the egg near its top. It is still
    // Walking there and becomes Ready only on landing.
    runFrames(12);  // mid-hop
    EXPECT_GT(egg->getPositionY(), kHole.y + 50);
    EXPECT_EQ(egg->getStatus(), EggStatus::Walking);

    runFrames(13);
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
    EXPECT_EQ(egg->getPosition(), kHole);
    EXPECT_TRUE(egg->canBeAttacked());
    EXPECT_TRUE(egg->canFire());
}

TEST_F(EggTest, WalkTimeIsMeasuredFromTheBirthPointNotFromWhereItStands) {
    Egg* egg = makeEgg(WeaponType::Normal, 1, {168, 320}, kHole);
    // From x 500 the remaining way is far shorter than 400 points, yet the time must stay 2 s.
    egg->setPosition({500, 320});
    EXPECT_FLOAT_EQ(egg->getMoveTime(), 2.0f);
}

TEST_F(EggTest, AnEggCreatedAtItsHoleStillWalksArrivesAtOnceHopsAndIsReady) {
    Egg* egg = makeEgg(WeaponType::Rocket);
    EXPECT_FLOAT_EQ(egg->getMoveTime(), 0);
    runFrames(1);
    EXPECT_EQ(movement(egg), "move");
    EXPECT_EQ(egg->getStatus(), EggStatus::Walking);

    // A walk of zero length still takes the normal path through arrival, so light, shadow and hop
    // are not skipped.
    runFrames(1);
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
    EXPECT_EQ(childrenAtDepth(scene, 4).size(), 1u);
    EXPECT_EQ(childrenAtDepth(scene, 5).size(), 1u);
    // These 6 frames and the 18 below make the 24 of the hop.
    runFrames(6);
    EXPECT_GT(egg->getPositionY(), kHole.y);

    runFrames(18);  // 0.4 s of hop after the arrival frame
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
    EXPECT_EQ(egg->getPosition(), kHole);
}

TEST_F(EggTest, CaughtEggLosesLightAndShadowAtOnceFadesAndIsDead0_8sLater) {
    Egg* egg = makeReadyEgg(WeaponType::Lazer);
    egg->setLeavePosition({0, 640});
    // The catch is only a request: the next frame turns it into Dying and starts the fade.
    egg->setStatus(EggStatus::Caught);
    EXPECT_FALSE(egg->canBeAttacked());

    runFrames(1);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dying);
    EXPECT_EQ(movement(egg), "die");
    EXPECT_TRUE(childrenAtDepth(scene, 4).empty());
    EXPECT_TRUE(childrenAtDepth(scene, 5).empty());
    EXPECT_EQ(egg->getLeavePosition(), (ng::Vec2{0, 640}));

    // Half of the 48 frame fade leaves about 128 of 255. One frame changes the opacity by about
    // 5.3, hence the tolerance of 6.
    runFrames(24);
    EXPECT_NEAR(egg->getOpacity(), 128, 6);
    egg->playRandomAction();  // a dying egg keeps its "die"
    EXPECT_EQ(movement(egg), "die");

    // 24 + 23 is one frame short of the 48 that make 0.8 s, which pins the death to the very next
    // frame.
    runFrames(23);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dying);
    runFrames(1);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dead);
    EXPECT_EQ(egg->getOpacity(), 0);
}

// The egg is caught before it arrives, so the walk must be stopped; otherwise it would keep
// sliding while it fades, and its arrival would add a light and shadow to a dying egg.
TEST_F(EggTest, AnEggStruckDownOnItsWayStopsWalkingAndDies) {
    Egg* egg = makeEgg(WeaponType::Normal, 1, {168, 320}, kHole);
    runFrames(30);
    egg->setStatus(EggStatus::Caught);
    runFrames(1);
    float stoppedAt = egg->getPositionX();
    runFrames(60);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dead);
    EXPECT_FLOAT_EQ(egg->getPositionX(), stoppedAt);
    EXPECT_TRUE(childrenAtDepth(scene, 4).empty());
}

TEST_F(EggTest, ACatchInTheFrameBeforeTheHopEndsIsNotUndoneByTheArrival) {
    // A first egg measures how many frames it takes to become Ready, so the second, made the same
    // way, can be stopped exactly one frame earlier. The limit of 100 ends the loop if the egg
    // does not get there.
    Egg* timing = makeEgg(WeaponType::Normal);
    int framesToReady = 0;
    while (timing->getStatus() != EggStatus::Ready && framesToReady < 100) {
        runFrames(1);
        ++framesToReady;
    }
    Egg* egg = makeEgg(WeaponType::Normal);
    runFrames(framesToReady - 1);
    ASSERT_EQ(egg->getStatus(), EggStatus::Walking);
    // Timed actions run before the battle's update: the hop ends first, then the catch is seen.
    egg->setStatus(EggStatus::Caught);
    // In this frame the end of the hop would set Ready. It must leave Caught in place, or the
    // catch would be lost.
    runFrames(1);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dying);
    runFrames(48);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dead);
}

TEST_F(EggTest, PalsyFaintsForItsTimeThenTheEggIsReadyAgain) {
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);
    egg->palsy(1.0f);
    EXPECT_EQ(egg->getStatus(), EggStatus::Fainted);
    EXPECT_TRUE(egg->canBeAttacked());
    EXPECT_FALSE(egg->canFire());

    runFrames(2);
    EXPECT_EQ(movement(egg), "faint");
    // The faint must not be restarted on each frame, or the animation would stay near its
    // beginning; a later frame number shows that it advances.
    float swayFrame = animation(egg).getCurrentFrame();
    runFrames(10);
    EXPECT_GT(animation(egg).getCurrentFrame(), swayFrame) << "the faint plays on";

    runFrames(51, kExactFrame);  // 12/60 + 51/64 s: just short of the second
    EXPECT_EQ(egg->getStatus(), EggStatus::Fainted);
    runFrames(1, kExactFrame);
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
    EXPECT_TRUE(egg->canFire());
}

// Left running, the first count would end 32 frames after the second palsy, within the 47 frames
// run here. 0.75 s is 48 exact frames, so the egg recovers on the 48th.
TEST_F(EggTest, ASecondPalsyWhileFaintedRestartsTheCountWithTheNewTime) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    egg->palsy(1.0f);
    runFrames(32, kExactFrame);  // 0.5 s
    egg->palsy(0.75f);
    runFrames(47, kExactFrame);  // 0.734 s of the new 0.75
    EXPECT_EQ(egg->getStatus(), EggStatus::Fainted);
    runFrames(1, kExactFrame);
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
}

TEST_F(EggTest, AFaintedEggCanStillBeCaught) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    egg->palsy(5.0f);
    runFrames(3);
    egg->setStatus(EggStatus::Caught);
    runFrames(1);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dying);
    EXPECT_EQ(movement(egg), "die");
    // Only about 0.9 s have passed since the palsy, so the death does not wait for the 5 s faint
    // to end.
    runFrames(48);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dead);
}

TEST_F(EggTest, OnlyReadyAndFaintedEggsCanBeAttacked) {
    struct Case {
        EggStatus status;
        bool attackable;
    };
    const Case cases[] = {{EggStatus::Created, false}, {EggStatus::Walking, false},
                          {EggStatus::Ready, true},    {EggStatus::Caught, false},
                          {EggStatus::Dying, false},   {EggStatus::Dead, false},
                          {EggStatus::Fainted, true}};
    // No frames run in this test, so each status is judged exactly as set, without the egg moving
    // on to another.
    Egg* egg = makeEgg(WeaponType::Normal);
    for (const Case& c : cases) {
        egg->setStatus(c.status);
        EXPECT_EQ(egg->canBeAttacked(), c.attackable) << static_cast<int>(c.status);
    }
}

TEST_F(EggTest, EveryFourSecondsOfReadyTimeAnIdleEggPlaysAnIdleLook) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    // "move" serves as a marker: an egg standing Ready would not show it, so its replacement
    // proves that the check ran.
    animation(egg).play("move");
    runFrames(240, kExactFrame);  // 3.75 s: no check yet
    EXPECT_EQ(movement(egg), "move");
    runFrames(16, kExactFrame);  // 4 s
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
}

TEST_F(EggTest, TheIdleCheckSkipsAnEggThatCannotFire) {
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);  // 0.62 s cool-down
    ASSERT_GT(egg->getCoolDownTime(), 0.5f);
    // 250 frames are about 3.9 s, which places the shot just before the check at frame 256. After
    // 6 + 28 more frames 0.53 s have passed since the shot: later than the return to idle at 0.5
    // s, but still inside the 0.62 s cool-down, so the shot's movement must remain.
    runFrames(250, kExactFrame);
    egg->fire(2, false);
    runFrames(6, kExactFrame);   // the 4 s check falls in the cool-down
    runFrames(28, kExactFrame);  // and so does the return to idle 0.5 s after the shot
    EXPECT_EQ(movement(egg), "011");
}

TEST_F(EggTest, MirrorFlipsTheSkeletonOnly) {
    Egg* egg = makeEgg(WeaponType::Normal);
    egg->setMirror(true);
    EXPECT_TRUE(egg->isMirror());
    // The flip is a negative x scale on the skeleton. The egg's own box keeps its width, so hit
    // areas do not change with the facing.
    EXPECT_FLOAT_EQ(egg->getSkeleton()->getScaleX(), -0.2f);
    EXPECT_FLOAT_EQ(egg->getSkeleton()->getScaleY(), 0.2f);
    EXPECT_FLOAT_EQ(egg->getBoundingBox().size.width, 70);
    egg->setMirror(false);
    EXPECT_FALSE(egg->isMirror());
    EXPECT_FLOAT_EQ(egg->getSkeleton()->getScaleX(), 0.2f);
}

TEST_F(EggTest, CelebratingEggsJumpFromARandomEarlyFrame) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    ng::RandomSource& random = ng::RandomSource::getInstance();
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        random.seed(seed);
        // Drawing once and then seeding again makes beHappy draw the same number. This holds only
        // while its first draw is below(10), giving a start frame from 0 to 9.
        int expectedFrame = random.below(10);
        random.seed(seed);
        egg->beHappy();
        EXPECT_EQ(movement(egg), "qingzhu");
        EXPECT_EQ(animation(egg).getCurrentFrameIndex(), expectedFrame) << "seed " << seed;
    }
}

// Energy: shotgun level 1 gains 10 a kill of 100, the machine gun 8 of 100 (a kill passes it).
TEST_F(EggTest, TheKillThatFillsTheEnergyCapsItAndPowersTheGunUp) {
    // killsBeforeFull is the last count that stays below the need. For the machine gun 12 kills
    // give 96, and the 13th would give 104 but is capped at 100; for the shotgun 9 give 90 and the
    // 10th lands exactly on 100.
    struct Case {
        WeaponType weapon;
        int killsBeforeFull;
        int poweredDisplay;
    };
    for (const Case& c : {Case{WeaponType::Shotgun, 9, 8}, Case{WeaponType::MachineGun, 12, 6},
                          Case{WeaponType::Rocket, 9, 7}, Case{WeaponType::Lazer, 9, 5}}) {
        SCOPED_TRACE("weapon " + std::to_string(static_cast<int>(c.weapon)));
        WeaponMessage weapon = record(c.weapon);
        ASSERT_GT(weapon.eachMp, 0);
        Egg* egg = makeReadyEgg(c.weapon);
        EXPECT_FLOAT_EQ(egg->getNeedMp(), static_cast<float>(weapon.needMp));
        for (int kill = 0; kill < c.killsBeforeFull; ++kill) {
            egg->killOneEnemy();
        }
        EXPECT_FLOAT_EQ(egg->getEnergy(), static_cast<float>(c.killsBeforeFull * weapon.eachMp));
        EXPECT_LT(egg->getEnergy(), egg->getNeedMp());
        EXPECT_FALSE(egg->canUseSkill());
        EXPECT_EQ(weaponDisplay(egg), static_cast<int>(c.weapon));
        EXPECT_EQ(timesPlayed("powerup.ogg"), 0);

        egg->killOneEnemy();
        EXPECT_FLOAT_EQ(egg->getEnergy(), egg->getNeedMp());
        EXPECT_TRUE(egg->canUseSkill());
        EXPECT_EQ(weaponDisplay(egg), c.poweredDisplay);
        EXPECT_EQ(timesPlayed("powerup.ogg"), 1);
        EXPECT_EQ(movement(egg), "zhuanzhu");

        // A kill with the energy already full must not push it past the need.
        egg->killOneEnemy();
        EXPECT_FLOAT_EQ(egg->getEnergy(), egg->getNeedMp());
        // The sound record outlives the row, and the next one expects to start from zero power-up
        // sounds.
        sounds().clearPlayed();
    }
}

TEST_F(EggTest, EnergyDoesNotGrowWithTime) {
    Egg* egg = makeReadyEgg(WeaponType::Lazer);
    egg->killOneEnemy();
    float energy = egg->getEnergy();
    // Five seconds, long enough to include the idle check that comes every four.
    runFrames(300);
    EXPECT_FLOAT_EQ(egg->getEnergy(), energy);
}

TEST_F(EggTest, SetEnergyFullPowersUpAndSpinsTheGunOnlyWhenReady) {
    Egg* walking = makeEgg(WeaponType::Rocket, 1, {100, 320}, kHole);
    runFrames(1);
    // Energy, gun picture and sound change at once even on the way, but the spin is left out
    // because it would replace the walking movement.
    walking->setEnergyFull();
    EXPECT_FLOAT_EQ(walking->getEnergy(), walking->getNeedMp());
    EXPECT_EQ(weaponDisplay(walking), 7);
    EXPECT_EQ(movement(walking), "move");
    EXPECT_EQ(timesPlayed("powerup.ogg"), 1);

    Egg* ready = makeReadyEgg(WeaponType::Rocket);
    ready->setEnergyFull();
    EXPECT_EQ(movement(ready), "zhuanzhu");
    EXPECT_TRUE(ready->canUseSkill());
}

TEST_F(EggTest, TheBasicWeaponHasNoEnergyAndNoSkill) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    EXPECT_FLOAT_EQ(egg->getNeedMp(), 0);
    // With a need of 0 both calls must do nothing; treating 0 as already full would play the sound
    // and change the gun.
    egg->killOneEnemy();
    egg->setEnergyFull();
    EXPECT_FLOAT_EQ(egg->getEnergy(), 0);
    EXPECT_EQ(weaponDisplay(egg), 0);
    EXPECT_TRUE(sounds().played().empty());
    EXPECT_FALSE(egg->canUseSkill()) << "energy 0 reaches need 0, still no skill";
}

TEST_F(EggTest, WithoutItsSkeletonOrPicturesAnEggStillPlaysItsPart) {
    // Must come before the egg is made, since the skeleton is built from this data on creation.
    ng::ArmatureDataManager::getInstance()->removeAll();
    Egg* egg = makeEgg(WeaponType::MachineGun, 1, {368, 320}, kHole);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(egg->getBoundingBox().size.width, 70);
    EXPECT_FLOAT_EQ(egg->getBoundingBox().size.height, 80);

    // The walk from x 368 is half as long as the one from x 168, so 1 s plus the 0.4 s hop is
    // about 84 frames and 90 are enough.
    runFrames(90);
    ASSERT_EQ(egg->getStatus(), EggStatus::Ready);
    // The calls from here on normally animate the skeleton. Each has to cope with a null one while
    // status and timers go on as usual: the 0.2 s faint is over within 20 frames, and the 0.8 s
    // death within 60.
    egg->setMirror(true);
    egg->fire(0, true);
    egg->setEnergyFull();
    egg->useSkill(2, false, 2.5f, 0.4f);
    runFrames(60);
    egg->stopSkill();
    egg->beHappy();
    egg->palsy(0.2f);
    runFrames(20);
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
    egg->setStatus(EggStatus::Caught);
    runFrames(60);
    EXPECT_EQ(egg->getStatus(), EggStatus::Dead);
}

TEST_F(EggTest, AnEggWithoutAParentStillGetsHome) {
    Egg* egg = Egg::create(WeaponType::Normal, 1, kHole, kHole, nullptr);
    // No scene owns this egg, so the test holds its own reference for as long as it uses it.
    ng::RefPtr<Egg> held(egg);
    // Light and shadow are siblings of the egg, so without a parent there is nowhere to put them
    // or take them from. Both calls must get through that, and no frame runs, so the status stays
    // Created.
    egg->getHome();
    egg->removeLightAndShadow();
    EXPECT_EQ(egg->getStatus(), EggStatus::Created);
}

}  // namespace nestguard
