#pragma once

#include <string>

#include "game/foundation/WeaponType.h"

namespace nestguard {

// Everything in which one weapon makes an egg behave differently: the names of its animations
// and sounds, the weapon bone's display, its skill's animation loop and sound schedule, and
// whether it fires single shots or bursts from a cartridge. One row per WeaponType; the egg
// and its parts read their row instead of asking which weapon they carry.
struct EggWeaponKind {
    // The row of `weapon`; the basic weapon's (with a log line) for a value that names none.
    static const EggWeaponKind& of(WeaponType weapon);

    WeaponType weapon = WeaponType::Normal;
    // The weapon's digit: its animations are "0" + digit + "1" (a shot) or "2" (the skill),
    // and its shot and skill sounds are the sound named by the digit.
    const char* digit = "0";
    // The weapon bone's display: as carried, and with the energy full.
    int normalDisplay = 0;
    int poweredDisplay = 0;
    // The weapon has a skill (and skill energy).
    bool hasSkill = false;
    // The skill animation has a version for each shot direction (otherwise one for all).
    bool aimedSkill = false;
    // Frames of the skill animation repeated once per pass; no loop: it plays once.
    bool skillLoops = false;
    int loopStartFrame = 0;
    int loopEndFrame = 0;
    // The skill sound comes first after this many seconds (after one interval at 0) ...
    float skillSoundDelay = 0;
    // ... then every pass of the loop segment, or, when this is above 0, every this many
    // seconds for the whole length of the skill.
    float skillSoundInterval = 0;
    // Fires bursts from a cartridge (the machine gun): the battle's hold-to-fire timer sets its
    // rate instead of the cool-down, the shot animation restarts at most every kBurstTime,
    // and the gun reloads once the cartridge is spent. Other weapons fire single shots and go
    // back to idle after each.
    bool bursts = false;

    // The shot animation toward direction index `direction` (0 up .. 4 down).
    std::string shotAnimation(int direction) const;
    // The skill animation toward `direction`.
    std::string skillAnimation(int direction) const;
};

}  // namespace nestguard
