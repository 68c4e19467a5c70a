#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/WeakHandle.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

class Egg;

// One skill shot waiting for its time. Queued by the skill of an egg and fired by the wave
// scheduler once the battle's `elapsed` clock has passed `time` and the egg stands ready.
struct SkillMessage {
    float time = 0;           // seconds of `elapsed` after which the shot is fired
    ng::WeakHandle<Egg> egg;  // the egg using the skill, not owned; null once it is gone
    ng::Vec2 target;          // the touched point of the skill (design points)
    WeaponType weapon = WeaponType::Shotgun;  // Shotgun, MachineGun, Rocket or Lazer
    int attack = 0;                           // damage of the shot (the weapon's skill attack)
    // Shotgun and machine gun: degrees by which `target` is turned about the egg; rocket: the
    // blast radius; lazer: sideways offset of the beam in points.
    int param = 0;
    int radius = 0;  // lazer only: beam thickness in points
};

}  // namespace nestguard
