/*
 * Turns touches into shots. `onTouchBegan` picks the nearest egg able to fire and starts a skill,
 * a machine-gun burst or a single shot. Single shots become bullets at once, skills are queued in
 * `skills` as timed steps, and bursts wait in `autoAttacks` until `machineGunUpdate` fires them
 * frame by frame. `onTouchEnded` pairs a release with the burst or tap that began closest to it.
 * The free functions supply the angles, muzzle points and direction indexes that these paths
 * share.
 */
#include "game/battle/FireControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/RandomSource.h"
#include "engine/input/Touch.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/SkillQueue.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/DataTables.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"

namespace nestguard {

namespace {

// A burst fires at least this many shots, even if the finger is lifted at once.
constexpr int kBurstMinShots = 5;
// Machine-gun shots land up to this far (points) off the aim, each axis.
constexpr int kBurstJitter = 15;
constexpr int kMachineGunShotSpeed = 800;
constexpr int kPelletSpeed = 600;
constexpr float kStill = 100000;  // the speed of shots that do not move (beams, blasts)
constexpr float kPeckSpeed = 2000;
constexpr int kDefaultRadius = 50;

// Muzzle offsets by direction index for a shot to the left, for the three kinds with a muzzle.
constexpr std::array<ng::Vec2, 5> kPelletMuzzle{
    {{-10, 50}, {-20, 30}, {-40, 0}, {-20, -30}, {-15, -60}}};
constexpr std::array<ng::Vec2, 5> kMachineGunMuzzle{
    {{-20, 80}, {-70, 50}, {-85, 0}, {-65, -50}, {-26, -68}}};
constexpr std::array<ng::Vec2, 5> kLazerMuzzle{
    {{-2, 58}, {-50, 45}, {-65, 0}, {-55, -40}, {-26, -68}}};

}  // namespace

// Spreads `count` whole-degree angles upward from -halfAngle. For 5 and 30, halfCount is 2 and the
// step 15, giving -30, -15, 0, 15, 30. A count below 3 gives the single angle 0, which also avoids
// dividing by zero.
std::vector<float> fanAngles(int count, int halfAngle) {
    int halfCount = (count - 1) / 2;
    if (halfCount <= 0) {
        return {0.0f};
    }
    int step = halfAngle / halfCount;
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) {
        angles.push_back(static_cast<float>(i * step - halfAngle));
    }
    return angles;
}

ng::Vec2 scatterPoint(ng::Vec2 target, int range, ng::RandomSource& random) {
    // Without a range the target is returned exactly and no random number is drawn.
    if (range <= 0) {
        return target;
    }
    float dx = static_cast<float>(random.below(2 * range) - range);
    float dy = static_cast<float>(random.below(2 * range) - range);
    return target + ng::Vec2{dx, dy};
}

// Sorts the aim into five directions: 0 up, 1 slanting up, 2 level, 3 slanting down, 4 down. Left
// and right share an index, so callers work out the side themselves. From (0, 0), an aim at (100,
// 100) is 45 degrees and gives 1, and so does (-100, 100) at 135 degrees.
int calFireAction(ng::Vec2 target, ng::Vec2 origin, WeaponType /*weapon*/) {
    ng::Vec2 d = target - origin;
    float degrees = radToAngle(std::atan2(d.y, d.x));
    if (degrees >= 60 && degrees < 120) {
        return 0;
    }
    if ((degrees >= 20 && degrees < 60) || (degrees >= 120 && degrees < 160)) {
        return 1;
    }
    if (degrees >= -120 && degrees < -60) {
        return 4;
    }
    if ((degrees >= -160 && degrees < -120) || (degrees >= -60 && degrees < -20)) {
        return 3;
    }
    // Level, both ways; also the rounding of pi just past 180 degrees.
    return 2;
}

float radToAngle(float radians) {
    return radians * 180 / std::numbers::pi_v<float>;
}

// The muzzle tables are indexed by the result of `calFireAction`, so they must keep one entry for
// each of its values 0 to 4.
ng::Vec2 calBulletPosition(ng::Vec2 target, ng::Vec2 origin, BulletType kind) {
    int direction = calFireAction(target, origin);
    ng::Vec2 offset;
    switch (kind) {
        case BulletType::ShotgunPellet:
            offset = kPelletMuzzle[direction];
            break;
        case BulletType::MachineGunShot:
            offset = kMachineGunMuzzle[direction];
            break;
        case BulletType::LazerBeam:
            offset = kLazerMuzzle[direction];
            break;
        default:
            break;
    }
    // The tables describe a shot to the left, so x is mirrored for the right. A level pellet
    // starts at (-40, 0) from the egg to the left and at (40, 0) to the right.
    if (target.x > origin.x) {
        offset.x = -offset.x;
    }
    return origin + offset;
}

ng::Vec2 getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees) {
    return point.rotateByAngle(pivot, degrees * std::numbers::pi_v<float> / 180);
}

// The order of the tests is the priority: a ready skill goes before a burst, and a burst before a
// single shot.
void FireControl::onTouchBegan(ng::Touch* touch) {
    ng::Vec2 at = touch->getLocation();
    Egg* egg = getNearestEgg(at);
    // A touch inside the dead zone of the nearest egg does nothing; it is not passed on to the
    // next egg.
    if (egg == nullptr || egg->getPosition().distance(at) < Egg::kDeadZone) {
        return;
    }
    if (egg->canUseSkill()) {
        startSkill(egg, at);
    } else if (egg->getWeaponType() == WeaponType::MachineGun && egg->machineGunCanFire()) {
        startBurst(egg, at);
    } else if (egg->canFire()) {
        ng::Vec2 p = egg->getPosition();
        egg->fire(calFireAction(at, p, egg->getWeaponType()), at.x > p.x);
        eggFire(egg, touch);
        // Remembered so that the release of this tap is not taken for the release of a held burst.
        tapPoints.push_back(at);
    }
}

// An index outside the table counts as level 0.
int FireControl::getWeaponLevel(int weapon) const {
    return weapon >= 0 && weapon < static_cast<int>(weaponLevels.size()) ? weaponLevels[weapon] : 0;
}

WeaponMessage FireControl::weaponRecord(WeaponType weapon) const {
    int type = static_cast<int>(weapon);
    return tables.getWeapon(type, getWeaponLevel(type));
}

// The last two arguments of `useSkill` multiply to limit * skillInterval in each case, the same
// span after which `createSkill` ends the skill, apart from its short lead-in. Change one and the
// other must follow.
void FireControl::startSkill(Egg* egg, ng::Vec2 at) {
    feedback.shake(1, 0.1f, 1);
    ng::Vec2 p = egg->getPosition();
    int direction = calFireAction(at, p, WeaponType::MachineGun);
    bool right = at.x - p.x > 0;
    WeaponMessage r = weaponRecord(egg->getWeaponType());
    float limit = static_cast<float>(r.skillCartridgeLimit);
    switch (egg->getWeaponType()) {
        case WeaponType::MachineGun: {
            // A skill range under 2 has no whole passes; count it as one.
            int passes = std::max(r.skillRange * 4 / 5, 1);
            egg->useSkill(direction, right, limit / passes, passes * r.skillInterval);
            break;
        }
        case WeaponType::Rocket:
            // 0.5666667 is 17 / 30, which undoes the / 17 * 30 beside it. A limit of 5 and an
            // interval of 1 give about 8.82 * 0.5667 = 5.
            egg->useSkill(direction, right, limit * r.skillInterval / 17 * 30, 0.5666667f);
            break;
        default:
            egg->useSkill(direction, right, limit, r.skillInterval);
            break;
    }
    createSkill(egg, at);
}

// An egg has at most one burst. Touching again while it runs moves the aim and starts its shot
// count over, but leaves the timer alone, so repeated taps do not raise the rate of fire.
void FireControl::startBurst(Egg* egg, ng::Vec2 at) {
    for (AutoAttack& burst : autoAttacks) {
        if (burst.egg.get() == egg) {
            burst.shots = 0;
            burst.touch = at;
            burst.held = true;
            return;
        }
    }
    AutoAttack burst;
    burst.interval = egg->getCoolDownTime();
    // The timer starts full, so the first shot leaves at the next update instead of one cool-down
    // later.
    burst.timer = burst.interval;
    burst.egg = ng::WeakHandle<Egg>(egg);
    burst.minShots = kBurstMinShots;
    burst.touch = at;
    autoAttacks.push_back(burst);
}

// Touches are matched by place alone. The release goes to the nearest held burst or remembered
// tap, and on equal distance to the tap.
void FireControl::onTouchEnded(ng::Touch* touch) {
    ng::Vec2 at = touch->getLocation();
    AutoAttack* burst = nullptr;
    float burstDistance = 100000;
    for (AutoAttack& candidate : autoAttacks) {
        float d = candidate.touch.distance(at);
        if (candidate.held && d < burstDistance) {
            burst = &candidate;
            burstDistance = d;
        }
    }
    auto tap = tapPoints.end();
    float tapDistance = 100000;
    for (auto it = tapPoints.begin(); it != tapPoints.end(); ++it) {
        float d = it->distance(at);
        if (d < tapDistance) {
            tap = it;
            tapDistance = d;
        }
    }
    bool hasTap = tap != tapPoints.end();
    if (burst != nullptr && (!hasTap || burstDistance < tapDistance)) {
        // The burst is only marked as released; `machineGunUpdate` ends it once it has fired its
        // minimum.
        burst->held = false;
    } else if (hasTap) {
        tapPoints.erase(tap);
    }
}

// Returns null when no egg is ready. Of two eggs at equal distance the earlier one in the roster
// wins.
Egg* FireControl::getNearestEgg(ng::Vec2 point) const {
    Egg* nearest = nullptr;
    float best = 0;
    for (const ng::RefPtr<Egg>& egg : roster.getEggs()) {
        if (egg->getStatus() != EggStatus::Ready || !egg->canFire()) {
            continue;
        }
        float d = egg->getPosition().distance(point);
        if (nearest == nullptr || d < best) {
            nearest = egg.get();
            best = d;
        }
    }
    return nearest;
}

void FireControl::eggFire(Egg* egg, ng::Touch* touch) {
    ng::Vec2 at = touch->getLocation();
    ng::Vec2 p = egg->getPosition();
    WeaponMessage r = weaponRecord(egg->getWeaponType());
    switch (egg->getWeaponType()) {
        case WeaponType::Normal:
            roster.createBullet(BulletType::Peck, Bullet::kPeckDamage, kPeckSpeed, p, at, egg,
                                kDefaultRadius);
            break;
        case WeaponType::Shotgun: {
            ng::Vec2 muzzle = calBulletPosition(at, p, BulletType::ShotgunPellet);
            for (float angle : fanAngles(r.bulletNumber, r.radius)) {
                // The aim is turned around the egg, not around the muzzle, while all pellets leave
                // from the one muzzle point.
                roster.createBullet(BulletType::ShotgunPellet, r.normalAttack, kPelletSpeed, muzzle,
                                    getRotateTargetPoint(p, at, angle), egg, kDefaultRadius);
            }
            break;
        }
        case WeaponType::Rocket:
            feedback.shake(1, 0.1f, 1);
            roster.createBullet(BulletType::Blast, r.normalAttack, kStill, p, at, egg, r.radius);
            break;
        case WeaponType::Lazer:
            roster.createBullet(BulletType::LazerBeam, r.normalAttack, kStill,
                                calBulletPosition(at, p, BulletType::LazerBeam), at, egg, r.radius);
            break;
        case WeaponType::MachineGun:
            // Machine-gun shots come from the bursts only.
            break;
    }
}

// Queues the whole skill in advance, at times on the battle clock, followed by one message that
// ends it. Damage, radius and interval are read here, so a skill under way keeps the values it
// started with.
void FireControl::createSkill(Egg* egg, ng::Vec2 target) {
    WeaponType weapon = egg->getWeaponType();
    WeaponMessage r = weaponRecord(weapon);
    float t0 = clocks.elapsed;
    int limit = r.skillCartridgeLimit;
    float interval = r.skillInterval;
    int range = r.skillRange;
    auto queueShot = [&](float time, ng::Vec2 aim, int param, int radius) {
        SkillMessage shot;
        shot.time = time;
        // A weak handle, so a queued step does not keep its egg alive.
        shot.egg = ng::WeakHandle<Egg>(egg);
        shot.target = aim;
        shot.weapon = weapon;
        shot.attack = r.skillAttack;
        shot.param = param;
        shot.radius = radius;
        skills.queueShot(shot);
    };
    float end = t0 + limit * interval;
    switch (weapon) {
        case WeaponType::Shotgun: {
            // With a limit of 3 and an interval of 0.5, the volleys come 0.2, 0.7 and 1.2 seconds
            // after t0 and the end at 1.7. The same 0.2 is added to `end`, so the last volley
            // still gets its full interval.
            std::vector<float> angles = fanAngles(r.skillBulletNumber, range);
            for (int v = 0; v < limit; ++v) {
                for (float angle : angles) {
                    queueShot(t0 + v * interval + 0.2f, target, static_cast<int>(angle), 0);
                }
            }
            end += 0.2f;
            break;
        }
        case WeaponType::MachineGun: {
            // The stream sweeps back and forth, 5 degrees a shot, starting toward the egg.
            int sweep = egg->getPositionX() > target.x ? -5 : 5;
            int angle = 0;
            for (int k = 0; k < limit; ++k) {
                queueShot(t0 + k * interval + 0.1f, target, angle, 0);
                angle += sweep;
                // Turning at the limit makes the sweep swing. With a range of 10 and a sweep of 5
                // the angles run 0, 5, 10, 5, 0, -5, -10, -5.
                if (angle >= range || angle <= -range) {
                    sweep = -sweep;
                }
            }
            end += 0.1f;
            break;
        }
        case WeaponType::Rocket:
            for (int k = 0; k < limit; ++k) {
                // Each shot draws its own point around the target. Here `param` carries the blast
                // radius, while for the other weapons it carries an angle.
                queueShot(t0 + k * interval, scatterPoint(target, range, roster.getRandom()),
                          r.skillRadius, 0);
            }
            break;
        case WeaponType::Lazer:
            // Beams alternate to either side: 0, -range, +range, -2 range, +2 range, ...
            for (int k = 0; k < limit; ++k) {
                int side = k % 2 == 0 ? 1 : -1;
                queueShot(t0 + k * interval, target, range * ((k + 1) / 2) * side, r.skillRadius);
            }
            break;
        case WeaponType::Normal:
            // Returns before the end message, as nothing was queued for this weapon.
            return;
    }
    NormalMessage skillEnd;
    skillEnd.time = end;
    skillEnd.kind = 0;
    skillEnd.egg = ng::WeakHandle<Egg>(egg);
    skills.queueEnd(skillEnd);
}

void FireControl::machineGunUpdate(float dt) {
    if (autoAttacks.empty()) {
        return;
    }
    // One lookup serves all bursts, because the level belongs to the weapon and not to the egg.
    int damage = weaponRecord(WeaponType::MachineGun).normalAttack;
    for (AutoAttack& burst : autoAttacks) {
        Egg* egg = burst.egg.get();
        // The egg may be gone or unable to go on; its burst is then dropped below, even if it is
        // still held.
        if (egg == nullptr || !egg->machineGunCanFire()) {
            burst.firing = false;
            continue;
        }
        if (!burst.firing) {
            continue;
        }
        burst.timer += dt;
        if (burst.timer < burst.interval) {
            continue;
        }
        // Subtracting keeps the time left over, so the average rate holds on uneven frames. At
        // most one shot leaves per update: with an interval of 0.1 and 0.35 on the timer, 0.25
        // remains and the next update fires again.
        burst.timer -= burst.interval;
        ng::Vec2 p = egg->getPosition();
        egg->fire(calFireAction(burst.touch, p), burst.touch.x > p.x);
        ng::Vec2 muzzle = calBulletPosition(burst.touch, p, BulletType::MachineGunShot);
        ng::RandomSource& random = roster.getRandom();
        float jx = static_cast<float>(random.below(2 * kBurstJitter) - kBurstJitter);
        float jy = static_cast<float>(random.below(2 * kBurstJitter) - kBurstJitter);
        // The same offset goes to the muzzle and the aim, which shifts the line of fire sideways
        // without turning it.
        ng::Vec2 jitter{jx, jy};
        roster.createBullet(BulletType::MachineGunShot, damage, kMachineGunShotSpeed,
                            muzzle + jitter, burst.touch + jitter, egg, kDefaultRadius);
        burst.shots += 1;
        if (burst.shots >= burst.minShots && !burst.held) {
            burst.firing = false;
        }
    }
    // Finished bursts are erased only after the loop, since erasing inside it would invalidate its
    // iterators.
    std::erase_if(autoAttacks, [](const AutoAttack& burst) { return !burst.firing; });
}

}  // namespace nestguard
