/*
 * Checks how a touch on the battle field becomes bullets, from pure aiming geometry up to whole
 * battles. The geometry tests call free functions with plain numbers. FireControlTest runs a real
 * battle: touches go in, a ready egg is picked, and the tests read the bullets in the roster, the
 * remembered tap points and the list of running bursts. WeaponShapesTest builds a scene that is
 * not running and calls the fire and skill functions directly, so shots and queued skill messages
 * can be compared with the weapon's data record. Equipment and horns are set in the profile before
 * a battle is created.
 */
#include "game/battle/FireControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "game/battle/NormalMessage.h"
#include "game/battle/SkillMessage.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "support/BattleSceneTest.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// Hole of the first egg. Distances and left or right sides in the battle tests are measured from
// this point.
constexpr ng::Vec2 kCentre{568, 340};

// --- The geometry of a shot ---

TEST(FireGeometry, DirectionIndexByAngle) {
    // The index folds left and right together: 0 is up, 1 slanting up, 2 level, 3 slanting down
    // and 4 down. So 30 and 150 degrees both give 1, and the side has to be worked out separately
    // from the x difference.
    struct Case {
        float degrees;
        int index;
    };
    // Just either side of each boundary (the lower bound of each range is inside it).
    const Case cases[] = {{0, 2},   {19.99f, 2},  {20.01f, 1},   {59.99f, 1},   {60.01f, 0},
                          {90, 0},  {119.99f, 0}, {120.01f, 1},  {159.99f, 1},  {160.01f, 2},
                          {180, 2}, {-179, 2},    {-159.99f, 3}, {-120.01f, 3}, {-119.99f, 4},
                          {-90, 4}, {-60.01f, 4}, {-59.99f, 3},  {-20.01f, 3},  {-19.99f, 2}};
    // Targets lie 100 points from an origin that is not zero, so a function that forgot to
    // subtract the origin would give wrong angles.
    const ng::Vec2 origin{300, 200};
    for (const Case& c : cases) {
        float radians = c.degrees * std::numbers::pi_v<float> / 180;
        ng::Vec2 target = origin + ng::Vec2{std::cos(radians), std::sin(radians)} * 100;
        EXPECT_EQ(calFireAction(target, origin), c.index) << c.degrees;
    }
    EXPECT_EQ(calFireAction(origin, origin), 2) << "a touch on the egg itself is level";
    EXPECT_EQ(calFireAction({0, 200}, origin, WeaponType::Rocket), 2);
}

TEST(FireGeometry, MuzzleOffsetsByKindAndDirectionMirrorToTheRight) {
    const ng::Vec2 egg{500, 300};
    // The muzzle is the egg's position plus an offset chosen by bullet kind and direction index,
    // with x negated for targets on the left. For example, a machine gun aimed from {500, 300} at
    // {400, 350} points about 153 degrees, index 1, and the offset {-30, 50} gives {430, 350}.
    // Targets at x 499 and 500.5 are nearly vertical but still settle the side.
    struct Case {
        BulletType kind;
        ng::Vec2 target;
        ng::Vec2 muzzle;
    };
    const Case cases[] = {
        {BulletType::ShotgunPellet, {400, 300}, {460, 300}},   // level, to the left
        {BulletType::ShotgunPellet, {600, 300}, {540, 300}},   // level, to the right
        {BulletType::ShotgunPellet, {499, 400}, {490, 350}},   // up
        {BulletType::MachineGunShot, {400, 350}, {430, 350}},  // upwards, left
        {BulletType::MachineGunShot, {600, 200}, {565, 250}},  // downwards, right
        {BulletType::LazerBeam, {500.5f, 100}, {526, 232}},    // down, right of the egg
        {BulletType::LazerBeam, {400, 240}, {445, 260}},       // downwards, left
        {BulletType::Blast, {900, 900}, {500, 300}},           // no muzzle
        {BulletType::Peck, {100, 300}, {500, 300}},
    };
    // Peck and Blast have no offset and return the egg's own position, whatever the target.
    for (const Case& c : cases) {
        EXPECT_THAT(calBulletPosition(c.target, egg, c.kind), Vec2Near(c.muzzle, 0.01f));
    }
}

TEST(FireGeometry, TurningAPointAboutAPivot) {
    // The pivot comes first and the point to turn second. Positive degrees turn counterclockwise
    // with y pointing up: a point 100 to the right of the pivot ends 100 above it.
    EXPECT_THAT(getRotateTargetPoint({100, 100}, {200, 100}, 90), Vec2Near({100, 200}, 0.01f));
    EXPECT_THAT(getRotateTargetPoint({100, 100}, {200, 100}, -90), Vec2Near({100, 0}, 0.01f));
    EXPECT_THAT(getRotateTargetPoint({0, 0}, {3, 4}, 0), Vec2Near({3, 4}, 0.01f));
    EXPECT_NEAR(radToAngle(std::numbers::pi_v<float>), 180, 1e-4);
}

TEST(FireGeometry, FansSpreadEvenlyAndFewerThanThreeShotsFlyStraight) {
    // The listed fans fit a whole-number step of halfAngle / ((count - 1) / 2), starting at
    // -halfAngle. Seven shots over 40 give 40 / 3 = 13, so the last one lands on 38 and not 40.
    // Four shots give 30 / 1 = 30 and run on to 60. With one or two shots that divisor would be
    // zero, and those counts yield a single straight shot, as do zero and negative counts.
    struct Case {
        int count;
        int halfAngle;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {5, 30, {-30, -15, 0, 15, 30}},
        {4, 30, {-30, 0, 30, 60}},  // an even count is lopsided
        {3, 18, {-18, 0, 18}},
        {7, 40, {-40, -27, -14, -1, 12, 25, 38}},  // whole-degree steps
        {2, 30, {0}},
        {1, 30, {0}},
        {0, 30, {0}},
        {-4, 30, {0}},
    };
    for (const Case& c : cases) {
        // Exact comparison of floats works here because the angles are whole degrees.
        EXPECT_EQ(fanAngles(c.count, c.halfAngle), c.angles) << c.count;
    }
}

TEST(FireGeometry, RocketScatterStaysInRangeAndARangeOfZeroHitsTheTarget) {
    ng::RandomSource random;
    // A fixed seed makes the 200 draws the same on each run, so a failure can be repeated.
    random.seed(7);
    const ng::Vec2 target{400, 300};
    for (int i = 0; i < 200; ++i) {
        ng::Vec2 p = scatterPoint(target, 120, random);
        // The range is half open: with 120 around x = 400, results run from 280 inclusive up to
        // but not including 520.
        EXPECT_GE(p.x, 280);
        EXPECT_LT(p.x, 520);
        EXPECT_GE(p.y, 180);
        EXPECT_LT(p.y, 420);
    }
    // A range of zero or less returns the target unchanged, which is why exact equality can be
    // asked for.
    EXPECT_EQ(scatterPoint(target, 0, random), target);
    EXPECT_EQ(scatterPoint(target, -5, random), target);
}

// --- Touches on the field ---

class FireControlTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }
    // Makes `weapon` the current one in the profile. Weapon 0 is used without a level, while
    // others are first given level 1, the same level that record() reads. Call it before the
    // battle is created, as the tests do, so that the first egg carries the weapon.
    void equip(WeaponType weapon) {
        int w = static_cast<int>(weapon);
        if (w != 0) {
            profile().setUserWeaponLevel(w, 1);
        }
        profile().setCurWeapon(w);
    }
    WeaponMessage record(WeaponType weapon) const {
        return DataTables::getInstance()->getWeapon(static_cast<int>(weapon), 1);
    }
    // A second egg standing ready at `hole`.
    Egg* addEggAt(WeaponType weapon, ng::Vec2 hole) {
        // Replacing the whole list leaves createEgg one hole to choose, which fixes where the new
        // egg goes. The birth point {-1, -1} makes it stand in its hole at once instead of walking
        // in.
        battle->getRoster().getFreeHoles() = {hole};
        Egg* added = battle->getRoster().createEgg(weapon, 1, {-1, -1});
        runUntilReady();
        return added;
    }
};

TEST_F(FireControlTest, TheNearestReadyEggFiresTowardTheTouch) {
    startBattle(1, quietField);
    // The touch at x = 900 is about 283 points from this egg and 333 from the centre one, so this
    // egg must be chosen.
    Egg* right = addEggAt(WeaponType::Normal, {618, 340});
    touch(ng::TouchPhase::Began, {900, 360});
    auto pecks = shots(BulletType::Peck);
    ASSERT_EQ(pecks.size(), 1u);
    EXPECT_EQ(pecks[0]->getBornPosition(), right->getPosition());
    EXPECT_EQ(pecks[0]->getTargetPosition(), ng::Vec2(900, 360));
    EXPECT_EQ(pecks[0]->getCreator(), right);
    EXPECT_EQ(pecks[0]->getDamage(), 100);
    // A single shot leaves its touch point in the list until the finger is lifted.
    EXPECT_EQ(battle->getFireControl().getTapPoints(), (std::vector<ng::Vec2>{{900, 360}}));
    touch(ng::TouchPhase::Ended, {900, 360});
    EXPECT_TRUE(battle->getFireControl().getTapPoints().empty());

    // The right egg is cooling down: the next touch goes to the other one.
    tap({900, 300});
    // The list still holds the first peck, so the new one is at index 1.
    pecks = shots(BulletType::Peck);
    ASSERT_EQ(pecks.size(), 2u);
    EXPECT_EQ(pecks[1]->getBornPosition(), kCentre);
}

TEST_F(FireControlTest, ATouchInsideTheDeadZoneOrWithoutAReadyEggDoesNothing) {
    startBattle(1, quietField);
    tap({900, 340});
    EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "the first egg is not in its hole yet";
    runUntilReady();

    // The dead zone has a radius of 80 points and its edge is outside: 79.5 to the side does
    // nothing, while exactly 80 below fires.
    tap({kCentre.x + 79.5f, kCentre.y});
    EXPECT_TRUE(battle->getRoster().getBullets().empty());
    tap({kCentre.x, kCentre.y - 80});
    EXPECT_EQ(shots(BulletType::Peck).size(), 1u) << "80 points away fires";
}

TEST_F(FireControlTest, AHornIconTakesTheTouchAndFiresNothing) {
    // The horn has to be owned before the battle starts for its icon to be on the field.
    profile().setHornNumber(101, 1);
    startBattle(1, quietField);
    runUntilReady();
    // Both taps are more than 500 points from the egg, so the dead zone cannot be what stops the
    // first one.
    tap({60, 60});
    EXPECT_TRUE(battle->getRoster().getBullets().empty());
    tap({60, 160});  // above the icon
    EXPECT_EQ(shots(BulletType::Peck).size(), 1u);
}

TEST_F(FireControlTest, TouchesAreClaimedAndIgnoredWhileInputIsOff) {
    startBattle(500, quietField);
    runUntilReady();
    // The egg is ready and the touch is 332 points away, so neither readiness nor the dead zone
    // accounts for the missing shot.
    tap({900, 340});
    EXPECT_TRUE(battle->getRoster().getBullets().empty());
}

TEST_F(FireControlTest, AMachineGunTapFiresFiveShotsOneAnInterval) {
    equip(WeaponType::MachineGun);
    startBattle(1, quietField);
    runUntilReady();
    ShotLog log;
    tap({900, 500});
    // Looks at the field before any frame runs, so that bullets made by the touch itself are
    // logged too.
    log.look(*battle);
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    // After a tap the burst stays in the list with `held` off, and fires the rest of its five
    // shots over the following frames.
    EXPECT_FALSE(battle->getFireControl().getAutoAttacks()[0].held);
    runFrames(120, log);
    EXPECT_EQ(log.seen.size(), 5u);
    EXPECT_TRUE(battle->getFireControl().getAutoAttacks().empty());

    float interval = egg()->getCoolDownTime();
    int damage = record(WeaponType::MachineGun).normalAttack;
    for (const auto& shot : log.seen) {
        EXPECT_EQ(shot->getBulletType(), BulletType::MachineGunShot);
        EXPECT_EQ(shot->getDamage(), damage);
        // Aimed at the touch, each shot jittered by up to 15 points.
        ng::Vec2 aim = shot->getTargetPosition() - ng::Vec2{900, 500};
        EXPECT_LE(std::abs(aim.x), 15);
        EXPECT_LE(std::abs(aim.y), 15);
    }
    EXPECT_GT(interval, 0);
}

TEST_F(FireControlTest, HoldingTheMachineGunFiresUntilLiftedOrEmpty) {
    equip(WeaponType::MachineGun);
    startBattle(1, quietField);
    runUntilReady();
    float interval = egg()->getCoolDownTime();
    ShotLog log;
    touch(ng::TouchPhase::Began, {900, 500});
    // The interval is in seconds and the loop counts frames, hence the factor of 60. Eight
    // intervals take the burst past the five shots a tap would give.
    runFrames(static_cast<int>(8 * interval * 60), log);
    std::size_t held = log.seen.size();
    EXPECT_GE(held, 8u);
    touch(ng::TouchPhase::Ended, {900, 500});
    runFrames(120, log);
    // Up to two more shots are allowed for, as one may fall due around the moment of lifting.
    EXPECT_LE(log.seen.size(), held + 2) << "the burst ends with the finger";

    // Held for good, the burst ends when the cartridge is empty.
    // (What is left of it, plus one.)
    int left = egg()->getBulletsLeft();
    ASSERT_GT(left, 0);
    ShotLog full;
    touch(ng::TouchPhase::Began, {900, 200});
    full.look(*battle);
    // Runs for left + 4 intervals while left + 1 shots are expected. The spare time shows that
    // firing has really stopped: with 10 left, 11 shots must come in 14 intervals.
    runFrames(static_cast<int>(60 * interval * (left + 4)), full);
    EXPECT_EQ(full.seen.size(), static_cast<std::size_t>(left + 1));
    EXPECT_TRUE(egg()->isReloading());
    EXPECT_TRUE(battle->getFireControl().getAutoAttacks().empty());
}

TEST_F(FireControlTest, AFingerTakenAwayEndsItsBurstLikeALiftedOne) {
    equip(WeaponType::MachineGun);
    startBattle(1, quietField);
    runUntilReady();
    touch(ng::TouchPhase::Began, {900, 500});
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    // The burst is not removed on the spot. It loses its `held` mark and then runs out like a tap.
    touch(ng::TouchPhase::Cancelled, {900, 500});
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    EXPECT_FALSE(battle->getFireControl().getAutoAttacks()[0].held);
    runFrames(60);
    EXPECT_TRUE(battle->getFireControl().getAutoAttacks().empty()) << "five shots, then it stops";
}

TEST_F(FireControlTest, ASecondTapDuringABurstRestartsItsCountAndReAims) {
    equip(WeaponType::MachineGun);
    startBattle(1, quietField);
    runUntilReady();
    float interval = egg()->getCoolDownTime();
    ShotLog log;
    tap({900, 500});
    log.look(*battle);
    // Two and a half intervals stop in the middle of the burst. The two assertions below confirm
    // that, since a finished burst could not show a restart.
    runFrames(static_cast<int>(2.5f * interval * 60), log);
    std::size_t before = log.seen.size();
    ASSERT_GE(before, 2u);
    ASSERT_LT(before, 5u);
    tap({200, 500});
    runFrames(120, log);
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 0u);
    // The count starts again from five instead of finishing the old one: if 3 shots were seen
    // before, the total must be 8, where a burst that simply carried on would stop at 5.
    EXPECT_EQ(log.seen.size(), before + 5);
    // The second touch is at x = 200 and the jitter is at most 15, so 300 clearly separates the
    // new aim from the old one at 900.
    EXPECT_LT(log.seen.back()->getTargetPosition().x, 300) << "re-aimed";
}

TEST_F(FireControlTest, LiftingAFingerEndsTheBurstOrForgetsTheShotNearestToIt) {
    equip(WeaponType::MachineGun);
    // equip() sets a level for the equipped weapon alone, so the second weapon's level is set by
    // hand.
    profile().setUserWeaponLevel(1, 1);
    startBattle(1, quietField);
    addEggAt(WeaponType::Shotgun, {618, 340});

    touch(ng::TouchPhase::Began, {300, 340}, 0);  // nearest the machine gun: a burst
    touch(ng::TouchPhase::Began, {900, 340}, 1);  // nearest the shotgun: a single shot
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    // The burst's touch is not among the tap points: bursts and single shots are kept in separate
    // lists.
    EXPECT_EQ(battle->getFireControl().getTapPoints(), (std::vector<ng::Vec2>{{900, 340}}));
    EXPECT_EQ(shots(BulletType::ShotgunPellet).size(), 3u);

    // The finger has slid 20 points since it went down, so an exact match would miss. The lift
    // goes to the nearest remembered point: 20 away for the shot at 900, 580 away for the burst at
    // 300.
    touch(ng::TouchPhase::Ended, {880, 340}, 1);
    EXPECT_TRUE(battle->getFireControl().getTapPoints().empty());
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    EXPECT_TRUE(battle->getFireControl().getAutoAttacks()[0].held)
        << "lifting the shotgun finger leaves it";

    // With the tap point gone, the burst at {300, 340} is the nearest entry and loses its hold.
    touch(ng::TouchPhase::Ended, {310, 340}, 0);
    ASSERT_EQ(battle->getFireControl().getAutoAttacks().size(), 1u);
    EXPECT_FALSE(battle->getFireControl().getAutoAttacks()[0].held);
}

TEST_F(FireControlTest, AFullEggUsesItsSkillOnTheNextTouch) {
    equip(WeaponType::Shotgun);
    startBattle(1, quietField);
    runUntilReady();
    // Filling the energy is enough to turn the next touch into a skill. Using the skill spends all
    // of it.
    egg()->setEnergyFull();
    ASSERT_TRUE(egg()->canUseSkill());
    touch(ng::TouchPhase::Began, {900, 340});
    EXPECT_TRUE(egg()->isUsingSkill());
    EXPECT_EQ(egg()->getEnergy(), 0);
    EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "skill shots come from the queue";
    WeaponMessage r = record(WeaponType::Shotgun);
    // One message is queued per pellet: volleys times pellets in each volley.
    EXPECT_EQ(battle->getSkills().getSkillMessages().size(),
              static_cast<std::size_t>(r.skillCartridgeLimit * r.skillBulletNumber));
    EXPECT_EQ(battle->getSkills().getNormalMessages().size(), 1u);
    EXPECT_GT(battle->getNumberOfRunningActions(), 0u) << "the field shakes";
    // A touch spent on a skill is not remembered as a tap, so lifting that finger has no shot to
    // forget.
    EXPECT_TRUE(battle->getFireControl().getTapPoints().empty());
}

// --- What each weapon creates ---

class WeaponShapesTest : public FireControlTest {
protected:
    // An egg of `weapon` standing ready in the centre hole of a battle that is not running.
    Egg* readyEgg(WeaponType weapon) {
        // The weapon must be in the profile before the scene is created. `battle` is then pointed
        // at this scene so that the base fixture's helpers, such as egg() and shots(), work on it.
        equip(weapon);
        scene = GameScene::create(1);
        battle = scene.get();
        Egg* e = egg();
        // No frames run in this scene, so the egg would not become ready by itself and its status
        // is set directly.
        e->setStatus(EggStatus::Ready);
        return e;
    }
    // Goes straight to eggFire, passing over the choice of egg, the dead zone and the record of
    // tap points. The touch is kept alive by `finger` for the length of the call.
    void fireAt(Egg* e, ng::Vec2 at) {
        ng::RefPtr<ng::Touch> finger = ng::Touch::create(0, at);
        battle->getFireControl().eggFire(e, finger.get());
    }

    void TearDown() override {
        // The scene is released before the base fixture cleans up. `battle` is a plain pointer
        // into it and must not be used after this.
        scene.reset();
        FireControlTest::TearDown();
    }

    // Owns the scene that `battle` points to.
    ng::RefPtr<GameScene> scene;
};

TEST_F(WeaponShapesTest, NormalShotsPeckStraightAtTheTouch) {
    Egg* e = readyEgg(WeaponType::Normal);
    fireAt(e, {100, 500});
    ASSERT_EQ(battle->getRoster().getBullets().size(), 1u);
    Bullet* peck = battle->getRoster().getBullets()[0].get();
    EXPECT_EQ(peck->getBulletType(), BulletType::Peck);
    EXPECT_EQ(peck->getDamage(), 100);
    EXPECT_EQ(peck->getSpeed(), 2000);
    // A peck has no muzzle offset and starts at the egg's own position.
    EXPECT_EQ(peck->getBornPosition(), kCentre);
    EXPECT_EQ(peck->getLocalZOrder(), 30);
}

TEST_F(WeaponShapesTest, AShotgunFiresItsFanFromTheMuzzle) {
    Egg* e = readyEgg(WeaponType::Shotgun);
    WeaponMessage r = record(WeaponType::Shotgun);
    const ng::Vec2 at{900, 340};
    fireAt(e, at);
    auto pellets = shots(BulletType::ShotgunPellet);
    // For a shotgun the record's `radius` is the half angle of the fan in degrees, not a distance.
    std::vector<float> angles = fanAngles(r.bulletNumber, r.radius);
    ASSERT_EQ(pellets.size(), angles.size());
    ASSERT_GE(angles.size(), 3u);
    for (std::size_t i = 0; i < pellets.size(); ++i) {
        EXPECT_THAT(pellets[i]->getBornPosition(), Vec2Near(kCentre + ng::Vec2{40, 0}, 0.01f))
            << "muzzle";
        // Pellets start at the muzzle, but their targets are turned about the egg's centre.
        // Turning them about the muzzle would shift every target except the straight one.
        EXPECT_THAT(pellets[i]->getTargetPosition(),
                    Vec2Near(getRotateTargetPoint(kCentre, at, angles[i]), 0.01f));
        EXPECT_EQ(pellets[i]->getDamage(), r.normalAttack);
        EXPECT_EQ(pellets[i]->getSpeed(), 600);
        EXPECT_EQ(pellets[i]->getLocalZOrder(), 7);
    }
    EXPECT_NEAR(angles.front(), -r.radius, 0.01f);
}

TEST_F(WeaponShapesTest, ARocketBlastsAtTheTouchAndShakesTheField) {
    Egg* e = readyEgg(WeaponType::Rocket);
    WeaponMessage r = record(WeaponType::Rocket);
    fireAt(e, {200, 100});
    ASSERT_EQ(battle->getRoster().getBullets().size(), 1u);
    Bullet* blast = battle->getRoster().getBullets()[0].get();
    EXPECT_EQ(blast->getBulletType(), BulletType::Blast);
    // The blast aims at the exact touch point; scatter belongs to the rocket's skill.
    EXPECT_EQ(blast->getTargetPosition(), ng::Vec2(200, 100));
    EXPECT_EQ(blast->getRadius(), r.radius);
    EXPECT_EQ(blast->getDamage(), r.normalAttack);
    EXPECT_GT(battle->getNumberOfRunningActions(), 0u);
}

TEST_F(WeaponShapesTest, ALazerBeamsFromItsMuzzle) {
    Egg* e = readyEgg(WeaponType::Lazer);
    WeaponMessage r = record(WeaponType::Lazer);
    // The touch is straight above the egg, so the upward muzzle offset {-2, 58} applies.
    fireAt(e, {568, 600});
    ASSERT_EQ(battle->getRoster().getBullets().size(), 1u);
    Bullet* beam = battle->getRoster().getBullets()[0].get();
    EXPECT_EQ(beam->getBulletType(), BulletType::LazerBeam);
    EXPECT_THAT(beam->getBornPosition(), Vec2Near(kCentre + ng::Vec2{-2, 58}, 0.01f));
    EXPECT_EQ(beam->getRadius(), r.radius);
    EXPECT_EQ(beam->getLocalZOrder(), 8);
}

TEST_F(WeaponShapesTest, MachineGunShotsNeverComeFromASingleFire) {
    Egg* e = readyEgg(WeaponType::MachineGun);
    // Machine gun bullets come from the burst list that touches fill, so a direct eggFire call
    // creates none.
    fireAt(e, {900, 340});
    EXPECT_TRUE(battle->getRoster().getBullets().empty());
}

TEST_F(WeaponShapesTest, BulletDepthsByKind) {
    Egg* e = readyEgg(WeaponType::Normal);
    // Eggs stand at depths 13 to 15. The three ordinary muzzle shots are numbered below them, and
    // blasts, pecks and the skill bullets above.
    const std::pair<BulletType, int> depths[] = {{BulletType::MachineGunShot, 6},
                                                 {BulletType::ShotgunPellet, 7},
                                                 {BulletType::LazerBeam, 8},
                                                 {BulletType::Blast, 30},
                                                 {BulletType::Peck, 30},
                                                 {BulletType::SkillLazerBeam, 30},
                                                 {BulletType::ShotgunSkillPellet, 30},
                                                 {BulletType::MachineGunSkillShot, 30}};
    for (auto [kind, z] : depths) {
        Bullet* b = battle->getRoster().createBullet(kind, 1, 100, kCentre, {0, 0}, e, 20);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getLocalZOrder(), z) << static_cast<int>(kind);
        // A new bullet goes to the end of the roster's list, and the returned pointer is that same
        // entry.
        EXPECT_EQ(battle->getRoster().getBullets().back(), b);
    }
}

// --- Skills ---

TEST_F(WeaponShapesTest, ShotgunSkillVolleysOfFans) {
    Egg* e = readyEgg(WeaponType::Shotgun);
    WeaponMessage r = record(WeaponType::Shotgun);
    battle->getFireControl().createSkill(e, {900, 340});
    const auto& queue = battle->getSkills().getSkillMessages();
    std::vector<float> fan = fanAngles(r.skillBulletNumber, r.skillRange);
    ASSERT_EQ(queue.size(), r.skillCartridgeLimit * fan.size());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // The queue is written volley by volley. With a fan of 3, entry 4 is volley 1 (4 / 3) and
        // angle 1 (4 % 3). All pellets of a volley share one time, and the first volley waits 0.2
        // seconds.
        int volley = static_cast<int>(i / fan.size());
        EXPECT_NEAR(queue[i].time, volley * r.skillInterval + 0.2f, 1e-5);
        EXPECT_EQ(queue[i].param, static_cast<int>(fan[i % fan.size()]));
        EXPECT_EQ(queue[i].target, ng::Vec2(900, 340));
        EXPECT_EQ(queue[i].weapon, WeaponType::Shotgun);
        EXPECT_EQ(queue[i].attack, r.skillAttack);
        EXPECT_EQ(queue[i].egg.get(), e);
    }
    EXPECT_EQ(queue.front().param, -r.skillRange);
    ASSERT_EQ(battle->getSkills().getNormalMessages().size(), 1u);
    // The closing message falls one interval after the last volley, whose time is (limit - 1) *
    // interval + 0.2.
    EXPECT_NEAR(battle->getSkills().getNormalMessages()[0].time,
                r.skillCartridgeLimit * r.skillInterval + 0.2f, 1e-5);
    EXPECT_EQ(battle->getSkills().getNormalMessages()[0].kind, 0);
}

TEST_F(WeaponShapesTest, MachineGunSkillSweepsBackAndForth) {
    Egg* e = readyEgg(WeaponType::MachineGun);
    WeaponMessage r = record(WeaponType::MachineGun);
    // The model below moves in steps of 5 and turns once it reaches the range. With a range of 32
    // it would go on to 35 before turning and break the limit checked in the loop.
    ASSERT_EQ(r.skillRange % 5, 0);
    for (float targetX : {900.0f, 100.0f}) {
        // Drops what the egg queued in the previous round. Without it the second round would find
        // both sweeps in the queue and the size check would fail.
        battle->getSkills().forget(e);
        battle->getFireControl().createSkill(e, {targetX, 340});
        const auto& queue = battle->getSkills().getSkillMessages();
        ASSERT_EQ(queue.size(), static_cast<std::size_t>(r.skillCartridgeLimit));
        // Toward the touch side first, turning at +-range.
        int sign = targetX > kCentre.x ? 1 : -1;
        int expected = 0;
        int step = 5 * sign;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            EXPECT_EQ(queue[k].param, expected) << k;
            EXPECT_NEAR(queue[k].time, k * r.skillInterval + 0.1f, 1e-4) << k;
            EXPECT_LE(std::abs(queue[k].param), r.skillRange);
            expected += step;
            // The turn is decided after the step, so the extreme angle is used once. With a range
            // of 30 the angles run 0, 5, ... 25, 30, 25, and so on down to -30.
            if (std::abs(expected) >= r.skillRange) {
                step = -step;
            }
        }
        EXPECT_EQ(queue[6].param, 30 * sign) << "with a range of 30 the sweep turns here";
    }
}

TEST_F(WeaponShapesTest, RocketSkillScattersItsBlastsAroundTheTouch) {
    Egg* e = readyEgg(WeaponType::Rocket);
    WeaponMessage r = record(WeaponType::Rocket);
    battle->getFireControl().createSkill(e, {500, 300});
    const auto& queue = battle->getSkills().getSkillMessages();
    ASSERT_EQ(queue.size(), static_cast<std::size_t>(r.skillCartridgeLimit));
    for (std::size_t k = 0; k < queue.size(); ++k) {
        // Rocket blasts have no lead time, so the first is due at 0, unlike the shotgun's 0.2 and
        // the machine gun's 0.1.
        EXPECT_NEAR(queue[k].time, k * r.skillInterval, 1e-5);
        // For rockets `param` carries the blast radius, while for the shotgun and machine gun it
        // is an angle in degrees.
        EXPECT_EQ(queue[k].param, r.skillRadius);
        // Each blast has its own scattered target, so the test can check bounds but not exact
        // points.
        EXPECT_LE(std::abs(queue[k].target.x - 500), r.skillRange);
        EXPECT_LE(std::abs(queue[k].target.y - 300), r.skillRange);
    }
    EXPECT_NEAR(battle->getSkills().getNormalMessages().at(0).time,
                r.skillCartridgeLimit * r.skillInterval, 1e-5);
}

TEST_F(WeaponShapesTest, LazerSkillBeamsAlternateToEitherSide) {
    Egg* e = readyEgg(WeaponType::Lazer);
    WeaponMessage r = record(WeaponType::Lazer);
    battle->getFireControl().createSkill(e, {900, 340});
    const auto& queue = battle->getSkills().getSkillMessages();
    ASSERT_GE(queue.size(), 5u);
    const int range = r.skillRange;
    // Beams go out in pairs that widen by one range at a time, the negative side first. With a
    // range of 10 the offsets would be 0, -10, 10, -20, 20.
    const int offsets[] = {0, -range, range, -2 * range, 2 * range};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(queue[k].param, offsets[k]) << k;
        // The beam's size travels in `radius`, because `param` is taken up by the offset.
        EXPECT_EQ(queue[k].radius, r.skillRadius);
    }
}

TEST_F(WeaponShapesTest, TheBasicWeaponHasNoSkill) {
    Egg* e = readyEgg(WeaponType::Normal);
    battle->getFireControl().createSkill(e, {900, 340});
    EXPECT_TRUE(battle->getSkills().getSkillMessages().empty());
    EXPECT_TRUE(battle->getSkills().getNormalMessages().empty());
}

// --- Eggs and their holes ---

TEST_F(FireControlTest, EggsTakeTheHolesWithDepthAndFacingByPlace) {
    startBattle(1, quietField);
    // Seven holes in three rows around the centre. Depth grows as y falls: 13 at y = 390, 14 at
    // 340 and 15 at 290. Holes left of x = 568 hold mirrored eggs.
    struct Hole {
        ng::Vec2 at;
        int z;
        bool mirrored;
    };
    // The first egg holds the centre (drawn at 14, facing right).
    EXPECT_EQ(egg()->getLocalZOrder(), 14);
    EXPECT_FALSE(egg()->isMirror());
    const Hole holes[] = {{{518, 340}, 14, true}, {{618, 340}, 14, false},
                          {{543, 390}, 13, true}, {{593, 390}, 13, false},
                          {{543, 290}, 15, true}, {{593, 290}, 15, false}};
    for (int i = 0; i < 6; ++i) {
        Egg* added = battle->getRoster().createEgg(WeaponType::Normal, 1, {-1, -1});
        ASSERT_NE(added, nullptr);
    }
    EXPECT_TRUE(battle->getRoster().getFreeHoles().empty());
    for (const Hole& h : holes) {
        Egg* found = nullptr;
        for (const auto& e : battle->getRoster().getEggs()) {
            // Eggs are looked up by hole and not by order of creation, so the test does not depend
            // on which hole is filled first.
            found = e->getTargetPosition() == h.at ? e.get() : found;
        }
        ASSERT_NE(found, nullptr) << h.at.x << "," << h.at.y;
        EXPECT_EQ(found->getPosition(), h.at) << "stands in its hole at once";
        EXPECT_EQ(found->getLocalZOrder(), h.z) << h.at.x << "," << h.at.y;
        EXPECT_EQ(found->isMirror(), h.mirrored) << h.at.x << "," << h.at.y;
    }
    EXPECT_EQ(events("egg").size(), 7u);
    // With no free hole createEgg returns null, adds no egg and sends no event, so callers have to
    // check the result.
    EXPECT_EQ(battle->getRoster().createEgg(WeaponType::Normal, 1, {-1, -1}), nullptr);
    EXPECT_EQ(battle->getRoster().getEggs().size(), 7u);
    EXPECT_EQ(events("egg").size(), 7u);
}

TEST_F(FireControlTest, AnEggWalkingInFacesByWhereItIsBorn) {
    startBattle(1, quietField);
    struct Case {
        ng::Vec2 born;
        bool mirrored;
    };
    // The hole at x = 518 is left of the centre, where an egg placed directly is mirrored. Here
    // the birth point decides instead: x = 100 is mirrored, 1000 is not, and 568, level with the
    // centre, counts as the right side.
    const Case cases[] = {{{100, 600}, true}, {{568, 0}, false}, {{1000, 100}, false}};
    for (const Case& c : cases) {
        // The previous walker took the hole, so it is put back before each case; otherwise
        // createEgg would return null.
        battle->getRoster().getFreeHoles() = {{518, 340}};
        Egg* walker = battle->getRoster().createEgg(WeaponType::Normal, 1, c.born);
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->getPosition(), c.born);
        EXPECT_EQ(walker->getTargetPosition(), ng::Vec2(518, 340));
        EXPECT_EQ(walker->isMirror(), c.mirrored) << c.born.x;
    }
}

}  // namespace

}  // namespace nestguard
