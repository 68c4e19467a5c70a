#include "game/battle/FireControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "game/battle/GameScene.h"
#include "game/battle/NormalMessage.h"
#include "game/battle/SkillMessage.h"
#include "game/foundation/GameResources.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"

namespace {

constexpr int kBurstMinShots = 5;
// Machine-gun shots land up to this far (points) off the aim, each axis.
constexpr int kBurstJitter = 15;
constexpr int kMachineGunShotSpeed = 800;
constexpr int kPelletSpeed = 600;
constexpr float kStill = 100000;  // the speed of shots that do not move (beams, blasts)
constexpr float kPeckSpeed = 2000;
constexpr int kDefaultRadius = 50;
constexpr ng::Vec2 kNoPoint{-1, -1};

// Muzzle offsets by direction index for a shot to the left, for the three kinds with a muzzle.
constexpr std::array<ng::Vec2, 5> kPelletMuzzle{
    {{-10, 50}, {-20, 30}, {-40, 0}, {-20, -30}, {-15, -60}}};
constexpr std::array<ng::Vec2, 5> kMachineGunMuzzle{
    {{-20, 80}, {-70, 50}, {-85, 0}, {-65, -50}, {-26, -68}}};
constexpr std::array<ng::Vec2, 5> kLazerMuzzle{
    {{-2, 58}, {-50, 45}, {-65, 0}, {-55, -40}, {-26, -68}}};

int random(int below) {
    return static_cast<int>(lrand48() % below);
}

WeaponMessage weaponRecord(const GameScene& scene, WeaponType weapon) {
    int type = static_cast<int>(weapon);
    return GameResources::getInstance()->getWeapon(type, scene.getWeaponLevel(type));
}

}  // namespace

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

ng::Vec2 scatterPoint(ng::Vec2 target, int range) {
    if (range <= 0) {
        return target;
    }
    float dx = static_cast<float>(random(2 * range) - range);
    float dy = static_cast<float>(random(2 * range) - range);
    return target + ng::Vec2{dx, dy};
}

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
    if (target.x > origin.x) {
        offset.x = -offset.x;
    }
    return origin + offset;
}

ng::Vec2 getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees) {
    return point.rotateByAngle(pivot, degrees * std::numbers::pi_v<float> / 180);
}

bool FireControl::onTouchBegan(ng::Touch* touch) {
    if (!scene.isInputEnabled()) {
        return true;
    }
    ng::Vec2 at = touch->getLocation();
    for (int i = 0; i < GameScene::kHornCount; ++i) {
        ng::Sprite* icon = scene.getHornIcon(i);
        if (scene.isHornUsable(i) && icon != nullptr && icon->getBoundingBox().containsPoint(at)) {
            scene.useBugle(i);
            return true;
        }
    }
    Egg* egg = getNearestEgg(at);
    if (egg == nullptr || egg->getPosition().distance(at) < Egg::kDeadZone) {
        return true;
    }
    if (egg->canUseSkill()) {
        startSkill(egg, at);
    } else if (egg->getWeaponType() == WeaponType::MachineGun && egg->machineGunCanFire()) {
        startBurst(egg, at);
    } else if (egg->canFire()) {
        ng::Vec2 p = egg->getPosition();
        egg->fire(calFireAction(at, p, egg->getWeaponType()), at.x > p.x);
        eggFire(egg, touch);
        scene.getTapPoints().push_back(at);
    }
    return true;
}

void FireControl::startSkill(Egg* egg, ng::Vec2 at) {
    scene.shake(1, 0.1f, 1);
    ng::Vec2 p = egg->getPosition();
    int direction = calFireAction(at, p, WeaponType::MachineGun);
    bool right = at.x - p.x > 0;
    WeaponMessage r = weaponRecord(scene, egg->getWeaponType());
    float limit = static_cast<float>(r.skillCartridgeLimit);
    switch (egg->getWeaponType()) {
        case WeaponType::MachineGun: {
            // A skill range under 2 has no whole passes; count it as one.
            int passes = std::max(r.skillRange * 4 / 5, 1);
            egg->useSkill(direction, right, limit / passes, passes * r.skillInterval);
            break;
        }
        case WeaponType::Rocket:
            egg->useSkill(direction, right, limit * r.skillInterval / 17 * 30, 0.5666667f);
            break;
        default:
            egg->useSkill(direction, right, limit, r.skillInterval);
            break;
    }
    createSkill(egg, at);
}

void FireControl::startBurst(Egg* egg, ng::Vec2 at) {
    for (AutoAttack& burst : scene.getAutoAttacks()) {
        if (burst.egg.get() == egg) {
            burst.shots = 0;
            burst.touch = at;
            burst.held = true;
            return;
        }
    }
    AutoAttack burst;
    burst.interval = egg->getCoolDownTime();
    burst.timer = burst.interval;
    burst.egg = ng::WeakHandle<Egg>(egg);
    burst.minShots = kBurstMinShots;
    burst.touch = at;
    scene.getAutoAttacks().push_back(burst);
}

void FireControl::onTouchEnded(ng::Touch* touch) {
    ng::Vec2 at = touch->getLocation();
    AutoAttack* burst = nullptr;
    float burstDistance = 100000;
    for (AutoAttack& candidate : scene.getAutoAttacks()) {
        float d = candidate.touch.distance(at);
        if (candidate.held && d < burstDistance) {
            burst = &candidate;
            burstDistance = d;
        }
    }
    std::vector<ng::Vec2>& taps = scene.getTapPoints();
    auto tap = taps.end();
    float tapDistance = 100000;
    for (auto it = taps.begin(); it != taps.end(); ++it) {
        float d = it->distance(at);
        if (d < tapDistance) {
            tap = it;
            tapDistance = d;
        }
    }
    bool hasTap = tap != taps.end();
    if (burst != nullptr && (!hasTap || burstDistance < tapDistance)) {
        burst->held = false;
    } else if (hasTap) {
        taps.erase(tap);
    }
}

Egg* FireControl::getNearestEgg(ng::Vec2 point) const {
    Egg* nearest = nullptr;
    float best = 0;
    for (const ng::RefPtr<Egg>& egg : scene.getEggVec()) {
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
    WeaponMessage r = weaponRecord(scene, egg->getWeaponType());
    switch (egg->getWeaponType()) {
        case WeaponType::Normal:
            createBullet(BulletType::Peck, Bullet::kPeckDamage, kPeckSpeed, p, at, egg,
                         kDefaultRadius);
            break;
        case WeaponType::Shotgun: {
            ng::Vec2 muzzle = calBulletPosition(at, p, BulletType::ShotgunPellet);
            for (float angle : fanAngles(r.bulletNumber, r.radius)) {
                createBullet(BulletType::ShotgunPellet, r.normalAttack, kPelletSpeed, muzzle,
                             getRotateTargetPoint(p, at, angle), egg, kDefaultRadius);
            }
            break;
        }
        case WeaponType::Rocket:
            scene.shake(1, 0.1f, 1);
            createBullet(BulletType::Blast, r.normalAttack, kStill, p, at, egg, r.radius);
            break;
        case WeaponType::Lazer:
            createBullet(BulletType::LazerBeam, r.normalAttack, kStill,
                         calBulletPosition(at, p, BulletType::LazerBeam), at, egg, r.radius);
            break;
        case WeaponType::MachineGun:
            // Machine-gun shots come from the bursts only.
            break;
    }
}

void FireControl::createSkill(Egg* egg, ng::Vec2 target) {
    WeaponType weapon = egg->getWeaponType();
    WeaponMessage r = weaponRecord(scene, weapon);
    float t0 = scene.getElapsed();
    int limit = r.skillCartridgeLimit;
    float interval = r.skillInterval;
    int range = r.skillRange;
    std::vector<SkillMessage>& shots = scene.getSkillMessages();
    auto queueShot = [&](float time, ng::Vec2 aim, int param, int radius) {
        SkillMessage shot;
        shot.time = time;
        shot.egg = ng::WeakHandle<Egg>(egg);
        shot.target = aim;
        shot.weapon = weapon;
        shot.attack = r.skillAttack;
        shot.param = param;
        shot.radius = radius;
        shots.push_back(shot);
    };
    float end = t0 + limit * interval;
    switch (weapon) {
        case WeaponType::Shotgun: {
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
                if (angle >= range || angle <= -range) {
                    sweep = -sweep;
                }
            }
            end += 0.1f;
            break;
        }
        case WeaponType::Rocket:
            for (int k = 0; k < limit; ++k) {
                queueShot(t0 + k * interval, scatterPoint(target, range), r.skillRadius, 0);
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
            return;
    }
    NormalMessage skillEnd;
    skillEnd.time = end;
    skillEnd.kind = 0;
    skillEnd.egg = ng::WeakHandle<Egg>(egg);
    scene.getNormalMessages().push_back(skillEnd);
}

void FireControl::machineGunUpdate(float dt) {
    std::vector<AutoAttack>& bursts = scene.getAutoAttacks();
    if (bursts.empty()) {
        return;
    }
    int damage = weaponRecord(scene, WeaponType::MachineGun).normalAttack;
    for (AutoAttack& burst : bursts) {
        Egg* egg = burst.egg.get();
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
        burst.timer -= burst.interval;
        ng::Vec2 p = egg->getPosition();
        egg->fire(calFireAction(burst.touch, p), burst.touch.x > p.x);
        ng::Vec2 muzzle = calBulletPosition(burst.touch, p, BulletType::MachineGunShot);
        float jx = static_cast<float>(random(2 * kBurstJitter) - kBurstJitter);
        float jy = static_cast<float>(random(2 * kBurstJitter) - kBurstJitter);
        ng::Vec2 jitter{jx, jy};
        createBullet(BulletType::MachineGunShot, damage, kMachineGunShotSpeed, muzzle + jitter,
                     burst.touch + jitter, egg, kDefaultRadius);
        burst.shots += 1;
        if (burst.shots >= burst.minShots && !burst.held) {
            burst.firing = false;
        }
    }
    std::erase_if(bursts, [](const AutoAttack& burst) { return !burst.firing; });
}

Egg* FireControl::createEgg(WeaponType weapon, int level, ng::Vec2 born, ng::Vec2 /*target*/) {
    std::vector<ng::Vec2>& holes = scene.getFreeHoles();
    // A boss killed in the frame the battle was lost sends no rescued egg onto the ended field.
    if (holes.empty() || scene.hasEnded()) {
        return nullptr;
    }
    int index = random(static_cast<int>(holes.size()));
    if (scene.takeFirstEgg()) {
        index = 0;  // the centre hole
    }
    ng::Vec2 hole = holes[index];
    Egg* egg = Egg::create(weapon, level, born == kNoPoint ? hole : born, hole, &scene);
    if (egg == nullptr) {
        return nullptr;
    }
    holes.erase(holes.begin() + index);

    // Lower holes are drawn in front.
    ng::Vec2 centre = scene.getHomeCentre();
    int z = hole.y < centre.y ? 15 : (hole.y > centre.y ? 13 : 14);
    scene.addChild(egg, z);
    if (egg->getPositionX() < centre.x) {
        egg->setMirror(true);
    }
    scene.getEggs().push_back(egg);
    ng::EventLog::getInstance().emit(
        "egg",
        {{"weapon", static_cast<int>(weapon)}, {"level", level}, {"x", hole.x}, {"y", hole.y}});
    return egg;
}

Bullet* FireControl::createBullet(BulletType kind, int damage, float speed, ng::Vec2 born,
                                  ng::Vec2 target, Egg* creator, int radius) {
    Bullet* bullet = Bullet::create(kind, damage, speed, born, target, creator, radius);
    if (bullet == nullptr) {
        return nullptr;
    }
    int z = 30;
    switch (kind) {
        case BulletType::MachineGunShot:
            z = 6;
            break;
        case BulletType::ShotgunPellet:
            z = 7;
            break;
        case BulletType::LazerBeam:
            z = 8;
            break;
        default:
            break;
    }
    scene.addChild(bullet, z);
    scene.getBullets().push_back(bullet);
    return bullet;
}
