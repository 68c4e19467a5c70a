/*
 * Keeps one constant row of settings per weapon and builds animation names from a row and a
 * direction. The weapon's enum value is the index of its row, which the build verifies. Rows live
 * as long as the program, so the reference that of() returns can be kept. An unknown weapon or
 * direction is logged and replaced by a usable one.
 */
#include "game/units/EggWeaponKind.h"

#include <array>
#include <cstddef>

#include "engine/base/Log.h"

namespace nestguard {

namespace {

// In WeaponType order. What a row leaves out is the default of its field.
constexpr std::array<EggWeaponKind, kWeaponCount> kWeapons{{
    {.weapon = WeaponType::Normal, .digit = "0", .normalDisplay = 0, .poweredDisplay = 0},
    {.weapon = WeaponType::Shotgun,
     .digit = "1",
     .normalDisplay = 1,
     .poweredDisplay = 8,
     .hasSkill = true,
     .aimedSkill = true,
     .skillLoops = true,
     .loopStartFrame = 6,
     .loopEndFrame = 15,
     .skillSoundDelay = 0.1f},
    {.weapon = WeaponType::MachineGun,
     .digit = "2",
     .normalDisplay = 2,
     .poweredDisplay = 6,
     .hasSkill = true,
     .aimedSkill = true,
     .skillLoops = true,
     .loopStartFrame = 3,
     .loopEndFrame = 39,
     .skillSoundInterval = 0.2f,
     .bursts = true},
    {.weapon = WeaponType::Rocket,
     .digit = "3",
     .normalDisplay = 3,
     .poweredDisplay = 7,
     .hasSkill = true,
     .skillLoops = true,
     .loopStartFrame = 4,
     .loopEndFrame = 21,
     .skillSoundDelay = 0.1f},
    {.weapon = WeaponType::Lazer,
     .digit = "4",
     .normalDisplay = 4,
     .poweredDisplay = 5,
     .hasSkill = true},
}};

// A forgotten row fails here too: it would be default-filled as Normal, which matches only index
// 0.
constexpr bool tableFollowsTheWeapons() {
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        if (static_cast<std::size_t>(kWeapons[i].weapon) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsTheWeapons(), "one row per weapon, in WeaponType order");

// Direction index 0 (up) .. 4 (down) to the animation name's last part; level has none.
constexpr std::array<const char*, 5> kDirectionSuffix{"2", "1", "", "3", "4"};
// Index of the empty suffix above; the two must move together.
constexpr int kLevelDirection = 2;

const char* directionSuffix(int direction) {
    if (direction < 0 || direction >= static_cast<int>(kDirectionSuffix.size())) {
        ng::log("egg: shot direction %d unknown, fired level", direction);
        direction = kLevelDirection;
    }
    return kDirectionSuffix[static_cast<std::size_t>(direction)];
}

}  // namespace

const EggWeaponKind& EggWeaponKind::of(WeaponType weapon) {
    // A negative value wraps to a huge index, so the single upper-bound test catches it as well.
    auto index = static_cast<std::size_t>(weapon);
    if (index >= kWeapons.size()) {
        ng::log("egg: weapon %d unknown; it behaves as the basic weapon", static_cast<int>(weapon));
        index = static_cast<std::size_t>(WeaponType::Normal);
    }
    return kWeapons[index];
}

// Digit "3" gives "0312" for up (0) and "031" for level (2).
std::string EggWeaponKind::shotAnimation(int direction) const {
    return std::string("0") + digit + "1" + directionSuffix(direction);
}

std::string EggWeaponKind::skillAnimation(int direction) const {
    std::string name = std::string("0") + digit + "2";
    // Digit "1" is aimed, so down (4) gives "0124"; digit "3" is not and gives "032" for each
    // direction, without looking at the direction's range.
    return aimedSkill ? name + directionSuffix(direction) : name;
}

}  // namespace nestguard
