/*
 * Follows shots from creation to death and checks how their pictures are placed, turned and
 * scaled, for projectiles, beams and blasts. A test fires shots into a running scene, advances a
 * counted number of frames and compares status, working flag, position and scale. The fixture's
 * scheduled step calls update on the shots it holds, so they move through their life as frames
 * run. The tests play the battle's part themselves: they mark a projectile as hit, or clear the
 * working flag where the collision pass would. A frame lasts a sixtieth of a second unless a test
 * passes its own step.
 */
#include "game/units/Bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/effect/EffectReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "game/foundation/WeaponType.h"
#include "game/units/Egg.h"
#include "support/FakeBattleField.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

constexpr float kNear = 0.01f;
// Allowed error of a position, as a share of the distance flown in one second (three frames).
constexpr float kStepTolerance = 0.05f;

// These kinds share one life: they fly until something outside marks them as hit. Blast stands in
// neither list because it is Spent on its first frame and has tests of its own.
constexpr BulletType kProjectiles[] = {BulletType::MachineGunShot, BulletType::ShotgunPellet,
                                       BulletType::Peck, BulletType::ShotgunSkillPellet,
                                       BulletType::MachineGunSkillShot};
constexpr BulletType kBeams[] = {BulletType::LazerBeam, BulletType::SkillLazerBeam};

std::string nameOf(BulletType type) {
    return "kind " + std::to_string(static_cast<int>(type));
}

// Degrees brought into [0, 360), so that -90 and 270 compare equal.
float wrapped(float degrees) {
    // fmod keeps the sign of its first operand: -90 stays -90 and becomes 270 by adding a full
    // turn, while 450 comes out as 90 at once.
    float turned = std::fmod(degrees, 360.0f);
    return turned < 0 ? turned + 360 : turned;
}

ng::Vec2 centreOf(const ng::Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

// Shots in a running scene whose per-frame step updates them after the actions have run,
// as the battle does.
class BulletTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = ng::Scene::create();
        runScene(scene);
        scene->schedule(
            [this](float dt) {
                for (const ng::RefPtr<Bullet>& bullet : bullets) {
                    bullet->update(dt);
                }
            },
            "units");
    }

    void TearDown() override {
        bullets.clear();
        GameTest::TearDown();
    }

    // Adds the shot to the scene, so that it takes part in the frames, and to bullets, so that
    // update reaches it. The reference kept there also keeps the returned raw pointer usable until
    // TearDown, even after the shot has died. Shots from earlier loop rounds stay in the list and
    // go on being updated beside the new one.
    Bullet* fire(BulletType type, ng::Vec2 born, ng::Vec2 target, int radius = 50,
                 float speed = 600, Egg* creator = nullptr) {
        Bullet* bullet = Bullet::create(type, 100, speed, born, target, creator, radius);
        scene->addChild(bullet);
        bullets.emplace_back(bullet);
        return bullet;
    }

    // What the battle does when a projectile hits.
    static void hit(Bullet* bullet) {
        // Spent makes the next update start the fade; clearing the flag keeps the shot from
        // striking again meanwhile.
        bullet->setStatus(BulletStatus::Spent);
        bullet->setIsWorking(false);
    }

    ng::Scene* scene = nullptr;
    std::vector<ng::RefPtr<Bullet>> bullets;
    // A battle with nothing on it: it makes no monsters.
    FakeBattleField field;
};

TEST_F(BulletTest, ProjectileFliesUntilHitThenShrinksAndDiesATenthOfASecondLater) {
    for (BulletType type : kProjectiles) {
        SCOPED_TRACE(nameOf(type));
        Bullet* bullet = fire(type, {300, 300}, {600, 300});
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Created);
        EXPECT_FALSE(bullet->isWorking());

        runFrames(1);
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Flying);
        EXPECT_TRUE(bullet->isWorking());
        runFrames(30);
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Flying) << "a miss never ends by itself";

        hit(bullet);
        runFrames(1);
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Fading);
        ng::Vec2 struckAt = bullet->getPosition();
        // The fade takes 0.1 s, six frames from the one that started it: five leave the shot still
        // shrinking, the sixth ends it.
        runFrames(5);
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Fading);
        EXPECT_GT(bullet->getScale(), 0);
        runFrames(1);
        EXPECT_EQ(bullet->getStatus(), BulletStatus::Dead);
        EXPECT_NEAR(bullet->getScaleX(), 0, kNear);
        EXPECT_NEAR(bullet->getScaleY(), 0, kNear);
        EXPECT_EQ(bullet->getPosition(), struckAt) << "a spent shot stops where it struck";
        EXPECT_FALSE(bullet->isWorking());
    }
}

TEST_F(BulletTest, BeamWidensForATenthThenFiresOnceAndClosesToALine) {
    for (BulletType type : kBeams) {
        SCOPED_TRACE(nameOf(type));
        Bullet* beam = fire(type, {300, 300}, {600, 400}, 30, 100000);
        float thickScale = beam->getScaleY();

        runFrames(1);
        EXPECT_EQ(beam->getStatus(), BulletStatus::Flying);
        EXPECT_FALSE(beam->isWorking()) << "a widening beam hits nothing yet";
        // The first frame only starts the widening, so these five bring it to 5/60 s, just short
        // of 0.1 s.
        runFrames(5);
        EXPECT_EQ(beam->getStatus(), BulletStatus::Flying);
        EXPECT_FALSE(beam->isWorking());

        // 0.1 s after it started: the beam fires (working, spent) and begins to close in the
        // same frame, so the collision pass of that frame still sees it working.
        runFrames(1);
        EXPECT_EQ(beam->getStatus(), BulletStatus::Fading);
        EXPECT_TRUE(beam->isWorking());
        EXPECT_NEAR(beam->getScaleY(), 2 * thickScale, kNear);
        EXPECT_NEAR(beam->getScaleX(), 1, kNear);
        beam->setIsWorking(false);  // the battle's clean-up after its pass

        runFrames(5);
        EXPECT_EQ(beam->getStatus(), BulletStatus::Fading);
        runFrames(1);
        EXPECT_EQ(beam->getStatus(), BulletStatus::Dead);
        EXPECT_NEAR(beam->getScaleY(), 0, kNear);
        EXPECT_NEAR(beam->getScaleX(), 1, kNear) << "the beam closes to a line, keeping its length";
        EXPECT_EQ(beam->getPosition(), ng::Vec2(300, 300)) << "beams do not move";
    }
}

// A blast skips Flying: its first update makes it work at once and leaves it Spent, and the second
// starts the fade. From there 17 frames are not enough and the 18th, at 0.3 s, ends it, so it is
// dead after 20 frames in all. The flag stays off once cleared, so one blast works for one
// collision pass.
TEST_F(BulletTest, BlastWorksOnItsFirstFrameAndIsDeadThreeTenthsLater) {
    Bullet* blast = fire(BulletType::Blast, {100, 100}, {600, 100}, 74, 100000);

    runFrames(1);
    EXPECT_EQ(blast->getStatus(), BulletStatus::Spent);
    EXPECT_TRUE(blast->isWorking());
    blast->setIsWorking(false);  // the battle's clean-up after its pass

    runFrames(1);
    EXPECT_EQ(blast->getStatus(), BulletStatus::Fading);
    EXPECT_FALSE(blast->isWorking());
    runFrames(17);
    EXPECT_EQ(blast->getStatus(), BulletStatus::Fading);
    runFrames(1);
    EXPECT_EQ(blast->getStatus(), BulletStatus::Dead);
    EXPECT_EQ(blast->getPosition(), ng::Vec2(600, 100));
}

TEST_F(BulletTest, ProjectileFliesStraightAtItsSpeedAndOnPastTheTarget) {
    struct Case {
        BulletType type;
        float speed;
        ng::Vec2 target;  // from a birth point at (300, 300)
    };
    const Case cases[] = {
        {BulletType::Peck, 2000, {360, 380}},            // up and right, 100 away
        {BulletType::ShotgunPellet, 600, {200, 300}},    // straight left
        {BulletType::MachineGunShot, 800, {300, 250}},   // straight down, 50 away
        {BulletType::MachineGunSkillShot, 800, {0, 0}},  // down and left
        {BulletType::ShotgunSkillPellet, 600, {300, 700}},
    };
    const ng::Vec2 born{300, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.type));
        Bullet* bullet = fire(c.type, born, c.target, 50, c.speed);
        // A unit vector, so that speed times seconds gives a distance along it: the peck's (60,
        // 80) becomes (0.6, 0.8), and half a second at 2000 should take it 1000 further on.
        ng::Vec2 heading = (c.target - born).getNormalized();
        runFrames(1);  // the flight starts in this frame's update
        EXPECT_EQ(bullet->getPosition(), born);

        runFrames(30);
        ng::Vec2 halfway = bullet->getPosition();
        // The allowed error grows with the speed, 30 units at 600 and 100 at 2000, because one
        // frame more or less shifts a fast shot further.
        EXPECT_NEAR(halfway.distance(born + heading * (c.speed / 2)), 0, c.speed * kStepTolerance);
        runFrames(60);
        ng::Vec2 later = bullet->getPosition();
        EXPECT_NEAR(later.distance(born + heading * (c.speed * 1.5f)), 0, c.speed * kStepTolerance);
        // The slowest shot has flown about 900 by now and the farthest target lies about 424 away,
        // so all must have passed their targets.
        EXPECT_GT(later.distance(born), c.target.distance(born))
            << "the shot does not stop at the touched point";
        // Exactly along the line from the birth point through the target.
        EXPECT_NEAR((later - born).cross(heading), 0, 1);
    }
}

TEST_F(BulletTest, MuzzleFlashKindsStayHiddenForTheirFirstFrames) {
    struct Case {
        BulletType type;
        bool hiddenAt15ms;
        bool hiddenAt25ms;
    };
    // Machine-gun shots hide for 0.03 s, pellets for 0.02 s, a peck not at all.
    const Case cases[] = {
        {BulletType::MachineGunShot, true, true}, {BulletType::MachineGunSkillShot, true, true},
        {BulletType::ShotgunPellet, true, false}, {BulletType::ShotgunSkillPellet, true, false},
        {BulletType::Peck, false, false},
    };
    // Steps of 5 ms put the checks between the two limits: after the starting frame, 3 steps make
    // 15 ms, 2 more 25 ms and another 2 make 35 ms. Frames of a sixtieth are too coarse to tell
    // 0.02 s from 0.03 s, as both would end in the second one.
    constexpr float kTick = 0.005f;
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.type));
        Bullet* bullet = fire(c.type, {300, 300}, {600, 300});
        EXPECT_TRUE(bullet->isVisible()) << "hidden only once its flight starts";
        runFrames(1, kTick);  // the flight starts at the end of this frame
        EXPECT_EQ(bullet->isVisible(), c.type == BulletType::Peck);
        runFrames(3, kTick);
        EXPECT_EQ(!bullet->isVisible(), c.hiddenAt15ms);
        runFrames(2, kTick);
        EXPECT_EQ(!bullet->isVisible(), c.hiddenAt25ms);
        runFrames(2, kTick);
        EXPECT_TRUE(bullet->isVisible()) << "shown again after 0.035 s";
    }
}

TEST_F(BulletTest, ShotHitWhileStillHiddenIsNeverSeen) {
    Bullet* bullet = fire(BulletType::MachineGunShot, {300, 300}, {600, 300});
    runFrames(1, 0.005f);
    hit(bullet);
    // Fading takes 0.1 s, longer than the 0.03 s of hiding, so a reveal left running would show
    // the shot in mid-fade. The limit of 40 steps, 0.2 s, keeps the loop finite if the shot does
    // not die; the check after it tells the two endings apart.
    for (int frame = 0; frame < 40 && bullet->getStatus() != BulletStatus::Dead; ++frame) {
        runFrames(1, 0.005f);
        EXPECT_FALSE(bullet->isVisible());
    }
    EXPECT_EQ(bullet->getStatus(), BulletStatus::Dead);
}

TEST_F(BulletTest, PictureTurnsAlongTheHeadingAndHangsFromItsPivot) {
    // How far the picture's centre lies along the heading from the birth point, in widths of
    // the picture: machine-gun shots and the lazer shot reach forward, pellets trail behind,
    // the skill beam is centred.
    struct Case {
        BulletType type;
        float beamTurn;  // 180 for the beams, whose pictures point back at their pivot
        float reach;     // centre offset along the heading / picture width
    };
    const Case cases[] = {
        {BulletType::MachineGunShot, 0, 0.5f}, {BulletType::MachineGunSkillShot, 0, 0.5f},
        {BulletType::ShotgunPellet, 0, -0.5f}, {BulletType::ShotgunSkillPellet, 0, -0.5f},
        {BulletType::LazerBeam, 180, 0.5f},    {BulletType::SkillLazerBeam, 180, 0},
    };
    const ng::Vec2 born{500, 300};
    for (const Case& c : cases) {
        for (float aim : {0.0f, 90.0f, 135.0f, -45.0f, 180.0f}) {
            SCOPED_TRACE(nameOf(c.type) + " aimed at " + std::to_string(aim) + " degrees");
            float radians = aim * std::numbers::pi_v<float> / 180;
            ng::Vec2 heading = ng::Vec2::forAngle(radians);
            // The 0.001 added to both angles below keeps rounding from splitting them at the seam:
            // -0.00001 would wrap to nearly 360 while 0 stays 0, though both mean the same
            // direction. Aimed at 90, a machine-gun shot should read -90, wrapped to 270, and a
            // beam 90.
            Bullet* bullet = fire(c.type, born, born + heading * 250, 30);
            // Counter-clockwise aim, clockwise engine rotation.
            EXPECT_NEAR(wrapped(bullet->getRotation() + 0.001f),
                        wrapped(-aim + c.beamTurn + 0.001f), kNear);
            ng::Vec2 expectedCentre = born + heading * (c.reach * bullet->getContentSize().width);
            EXPECT_NEAR(centreOf(bullet->getBoundingBox()).distance(expectedCentre), 0, 0.5f);
        }
    }
}

// The target lies up and to the right, a direction that would turn the other kinds, yet both boxes
// stay level. The peck's box is centred on its birth point, 300 - 25 = 275; the blast's on its
// target, 400 - 37.5 = 362.5 and 500 - 37.5 = 462.5.
TEST_F(BulletTest, PeckAndBlastAreUnturnedSquareBoxes) {
    Bullet* peck = fire(BulletType::Peck, {300, 300}, {400, 500});
    EXPECT_EQ(peck->getRotation(), 0);
    EXPECT_EQ(peck->getBoundingBox(), ng::Rect(275, 275, 50, 50));

    Bullet* blast = fire(BulletType::Blast, {300, 300}, {400, 500}, 37);
    EXPECT_EQ(blast->getRotation(), 0);
    EXPECT_EQ(blast->getBoundingBox(), ng::Rect(362.5f, 462.5f, 75, 75));
}

TEST_F(BulletTest, BlastIsPlacedAtTheTargetAndScaledByItsRadius) {
    struct Case {
        int radius;
        float side;
    };
    // The side is 75 * radius / 37 and not twice the radius: 74 gives 150, and 20 gives about
    // 40.5.
    const Case cases[] = {{74, 150}, {37, 75}, {111, 225}, {20, 75.0f * 20 / 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius));
        // A rocket fired at a point 500 away from the egg.
        Bullet* blast = fire(BulletType::Blast, {100, 200}, {600, 200}, c.radius, 100000);
        // The birth point is moved to the target as well, so the muzzle position passed in is not
        // what getBornPosition returns.
        EXPECT_EQ(blast->getPosition(), ng::Vec2(600, 200));
        EXPECT_EQ(blast->getBornPosition(), ng::Vec2(600, 200));
        EXPECT_EQ(blast->getTargetPosition(), ng::Vec2(600, 200));
        ng::Rect box = blast->getBoundingBox();
        EXPECT_NEAR(box.size.width, c.side, kNear);
        EXPECT_NEAR(box.size.height, c.side, kNear);
        EXPECT_NEAR(box.getMidX(), 600, kNear);
        EXPECT_NEAR(box.getMidY(), 200, kNear);
        ASSERT_EQ(blast->getChildrenCount(), 1u) << "the explosion effect";
        auto* effect = dynamic_cast<ng::EffectAnimation*>(blast->getChildren().front());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getPosition(), ng::Vec2(37, 37));
    }
}

TEST_F(BulletTest, BeamIsItsRadiusThickWhateverItsLength) {
    for (BulletType type : kBeams) {
        for (int radius : {20, 30, 64}) {
            for (float length : {100.0f, 900.0f}) {
                SCOPED_TRACE(nameOf(type) + " radius " + std::to_string(radius) + " length " +
                             std::to_string(length));
                // No frame has run yet, so this is the thickness before the beam widens. On a
                // level beam it is the height of the box; on an upright one the same side of the
                // picture becomes the width.
                Bullet* level = fire(type, {500, 300}, {500 + length, 300}, radius, 100000);
                EXPECT_NEAR(level->getBoundingBox().size.height, radius, kNear);
                Bullet* upright = fire(type, {500, 300}, {500, 300 + length}, radius, 100000);
                EXPECT_NEAR(upright->getBoundingBox().size.width, radius, 0.05f);
            }
        }
    }
}

TEST_F(BulletTest, LazerShotReachesFromTheMuzzleTowardTheTarget) {
    Bullet* beam = fire(BulletType::LazerBeam, {500, 300}, {100, 300}, 30, 100000);
    ng::Rect box = beam->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), 500, kNear);
    EXPECT_NEAR(box.getMinX(), 500 - beam->getContentSize().width, kNear);
}

TEST_F(BulletTest, ShotAimedAtItsOwnBirthPointLeavesAlongItsPicture) {
    // Target minus birth point is a zero vector, which has no direction; the shot is expected to
    // fly right, the way an unturned picture points. One starting frame and 60 flying frames at
    // 600 take it from x 300 to 900, give or take 30.
    Bullet* bullet = fire(BulletType::Peck, {300, 300}, {300, 300}, 50, 600);
    runFrames(61);
    EXPECT_NEAR(bullet->getPosition().distance({900, 300}), 0, 600 * kStepTolerance)
        << "it must reach the field's edge to be removed";
}

TEST_F(BulletTest, KeepsItsArguments) {
    // This shot never enters the scene and no frame runs, so the flag and the status below change
    // through the direct calls alone.
    Bullet* bullet =
        Bullet::create(BulletType::ShotgunSkillPellet, 37, 650, {10, 20}, {30, 40}, nullptr, 12);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getBulletType(), BulletType::ShotgunSkillPellet);
    EXPECT_EQ(bullet->getDamage(), 37);
    EXPECT_EQ(bullet->getSpeed(), 650);
    EXPECT_EQ(bullet->getRadius(), 12);
    EXPECT_EQ(bullet->getBornPosition(), ng::Vec2(10, 20));
    EXPECT_EQ(bullet->getTargetPosition(), ng::Vec2(30, 40));
    EXPECT_EQ(bullet->getPosition(), ng::Vec2(10, 20));
    EXPECT_EQ(bullet->getCreator(), nullptr);
    bullet->letBulletWork();
    EXPECT_TRUE(bullet->isWorking());
    bullet->setDead();
    EXPECT_EQ(bullet->getStatus(), BulletStatus::Dead);
}

TEST_F(BulletTest, CreatorReadsAsGoneOnceTheEggIsOffTheField) {
    Egg* egg = Egg::create(WeaponType::Shotgun, 1, {500, 300}, {500, 300}, &field);
    ASSERT_NE(egg, nullptr);
    scene->addChild(egg);
    Bullet* shot = fire(BulletType::ShotgunPellet, {500, 300}, {900, 300}, 50, 600, egg);
    // Two shots, so that one can be asked while the egg is off the field but alive, and the other
    // after it has been freed.
    Bullet* kept = fire(BulletType::ShotgunPellet, {500, 300}, {900, 300}, 50, 600, egg);
    runFrames(2);
    EXPECT_EQ(shot->getCreator(), egg);
    ng::WeakHandle<Egg> probe(egg);

    {
        // Taken off the field while something else still holds it: no kill is credited.
        ng::RefPtr<Egg> held(egg);
        // Without held, this call would drop the last reference, and the state between leaving the
        // field and being freed could not be observed.
        egg->removeFromParent();
        EXPECT_EQ(kept->getCreator(), nullptr);
    }
    // The last reference is gone: the egg is freed while its shots fly on.
    ASSERT_TRUE(probe.expired());
    runFrames(2);
    EXPECT_EQ(shot->getCreator(), nullptr);
    hit(shot);
    runFrames(8);
    EXPECT_EQ(shot->getStatus(), BulletStatus::Dead);
    EXPECT_EQ(shot->getCreator(), nullptr);
}

TEST_F(BulletTest, MissingPicturesLeaveAnEmptyShotThatStillRunsItsLife) {
    // Both caches are emptied as well as the path changed; pictures loaded by earlier tests would
    // otherwise still be found and the shots would not be empty.
    ng::FileUtils::getInstance()->setSearchPaths({"no-such-folder/"});
    ng::TextureCache::getInstance()->removeAllTextures();
    ng::EffectReader::getInstance()->removeAll();
    for (BulletType type : {BulletType::LazerBeam, BulletType::Blast, BulletType::Peck}) {
        SCOPED_TRACE(nameOf(type));
        Bullet* bullet = fire(type, {300, 300}, {600, 300}, 40, 600);
        // A missing picture has no size, and a scale got by dividing by it would be infinite or
        // not a number.
        EXPECT_TRUE(std::isfinite(bullet->getScaleX()) && std::isfinite(bullet->getScaleY()));
        bool dead = false;
        // A projectile needs one hit to die, given as soon as it is Flying; the beam and the blast
        // end by themselves. The longest of these lives, the blast's, takes 20 frames with its
        // picture present, so 60 leave ample room.
        for (int frame = 0; frame < 60 && !dead; ++frame) {
            if (bullet->getStatus() == BulletStatus::Flying && isProjectile(type)) {
                hit(bullet);
            }
            runFrames(1);
            dead = bullet->getStatus() == BulletStatus::Dead;
        }
        EXPECT_TRUE(dead);
    }
    // The cache remembers pictures it could not find; later tests look with the real paths.
    ng::TextureCache::getInstance()->removeAllTextures();
    ng::EffectReader::getInstance()->removeAll();
}

}  // namespace

}  // namespace nestguard
