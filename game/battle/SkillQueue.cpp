#include "game/battle/SkillQueue.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/FireControl.h"
#include "game/battle/UnitRoster.h"
#include "game/units/Egg.h"

namespace nestguard {

namespace {

// Skill shots: flight speeds in points per second; 100000 for kinds that do not move.
constexpr float kShotgunSkillSpeed = 600;
constexpr float kMachineGunSkillSpeed = 800;
constexpr float kStandingShotSpeed = 100000;
constexpr int kSkillPelletRadius = 50;

}  // namespace

void SkillQueue::scanSkillMessage() {
    float now = clocks.elapsed;
    std::size_t i = 0;
    while (i < shots.size()) {
        Egg* egg = shots[i].egg.get();
        if (egg == nullptr) {
            // Its egg is gone without being cleaned up: the shot has nobody to fire it.
            shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (egg->getStatus() != EggStatus::Ready) {
            return;  // holds back every later shot, other eggs' too
        }
        if (shots[i].time < now) {
            SkillMessage shot = shots[i];
            shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
            fireSkillShot(shot, *egg);
        } else {
            ++i;
        }
    }
}

void SkillQueue::fireSkillShot(const SkillMessage& shot, Egg& egg) {
    ng::Vec2 p = egg.getPosition();
    ng::Vec2 target = shot.target;
    switch (shot.weapon) {
        // The muzzles are those of the other weapon's normal shot.
        case WeaponType::Shotgun:
            fireTurnedShot(shot, egg, BulletType::ShotgunSkillPellet, BulletType::MachineGunShot,
                           kShotgunSkillSpeed);
            break;
        case WeaponType::MachineGun:
            fireTurnedShot(shot, egg, BulletType::MachineGunSkillShot, BulletType::ShotgunPellet,
                           kMachineGunSkillSpeed);
            break;
        case WeaponType::Rocket:
            roster.createBullet(BulletType::Blast, shot.attack, kStandingShotSpeed, p, target, &egg,
                                shot.param);
            break;
        case WeaponType::Lazer: {
            ng::Vec2 aim = target - p;
            ng::Vec2 side =
                ng::Vec2{-aim.y, aim.x}.getNormalized() * static_cast<float>(shot.param);
            roster.createBullet(BulletType::SkillLazerBeam, shot.attack, kStandingShotSpeed,
                                p + side, target + side, &egg, shot.radius);
            break;
        }
        case WeaponType::Normal:
            ng::log("battle: a skill shot of the basic weapon is ignored");
            break;
    }
}

void SkillQueue::fireTurnedShot(const SkillMessage& shot, Egg& egg, BulletType kind,
                                BulletType muzzleOf, float speed) {
    ng::Vec2 p = egg.getPosition();
    ng::Vec2 turned = getRotateTargetPoint(p, shot.target, static_cast<float>(shot.param));
    ng::Vec2 muzzle = calBulletPosition(shot.target, p, muzzleOf);
    roster.createBullet(kind, shot.attack, speed, muzzle, turned, &egg, kSkillPelletRadius);
}

void SkillQueue::scanNormalMessage() {
    float now = clocks.elapsed;
    // Taken out before the skill ends, so that whatever stopSkill does sees a settled queue.
    std::vector<NormalMessage> due;
    auto isDue = [now](const NormalMessage& m) { return m.time <= now; };
    std::copy_if(ends.begin(), ends.end(), std::back_inserter(due), isDue);
    std::erase_if(ends, isDue);
    for (const NormalMessage& message : due) {
        Egg* egg = message.egg.get();
        if (message.kind == NormalMessage::kSkillEnds && egg != nullptr) {
            egg->stopSkill();
        }
    }
}

void SkillQueue::forget(const Egg* egg) {
    // A message whose egg has vanished otherwise has nobody to play it out either.
    std::erase_if(shots,
                  [egg](const SkillMessage& m) { return m.egg.get() == egg || m.egg.expired(); });
    std::erase_if(ends,
                  [egg](const NormalMessage& m) { return m.egg.get() == egg || m.egg.expired(); });
}

}  // namespace nestguard
