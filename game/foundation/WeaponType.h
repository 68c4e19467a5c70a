#pragma once

#include <cstdint>

namespace nestguard {

// The five weapon kinds an egg can carry. The values are shared with the data tables and the
// profile, so they never change.
enum class WeaponType : std::int32_t {
    Normal = 0,  // the basic weapon every player owns; always level 1, no skill
    Shotgun = 1,
    MachineGun = 2,
    Rocket = 3,
    Lazer = 4,
};

// How many weapon kinds there are: WeaponType values run from 0 to kWeaponCount - 1.
constexpr int kWeaponCount = 5;

// Rewards, drops and shop goods name things by one integer: 1..4 are the weapons of the same
// WeaponType value (or one part of them), 101..105 the five horns.
namespace ItemId {
constexpr int kShotgun = 1;
constexpr int kMachineGun = 2;
constexpr int kRocket = 3;
constexpr int kLazer = 4;
constexpr int kFirstWeapon = kShotgun;
constexpr int kLastWeapon = kLazer;

constexpr int kHornSummon = 101;  // "horn1.png"
constexpr int kHornFire = 102;    // "horn_fire.png"
constexpr int kHornIce = 103;     // "horn_ice.png"
constexpr int kHornLight = 104;   // "horn_light.png"
constexpr int kHornBright = 105;  // "horn_bright.png"
constexpr int kFirstHorn = kHornSummon;
constexpr int kLastHorn = kHornBright;

constexpr bool isWeapon(int id) {
    return id >= kFirstWeapon && id <= kLastWeapon;
}
constexpr bool isHorn(int id) {
    return id >= kFirstHorn && id <= kLastHorn;
}
}  // namespace ItemId

// Picture of a weapon item (1..4): "ShotGun.png", "machineGun.png", "rocket.png", "Lazer.png";
// nullptr for the basic weapon and any other id.
constexpr const char* weaponPicture(int weaponId) {
    switch (weaponId) {
        case ItemId::kShotgun:
            return "ShotGun.png";
        case ItemId::kMachineGun:
            return "machineGun.png";
        case ItemId::kRocket:
            return "rocket.png";
        case ItemId::kLazer:
            return "Lazer.png";
        default:
            return nullptr;
    }
}

// Picture of a horn item (101..105); nullptr for any other id.
constexpr const char* hornPicture(int hornId) {
    switch (hornId) {
        case ItemId::kHornSummon:
            return "horn1.png";
        case ItemId::kHornFire:
            return "horn_fire.png";
        case ItemId::kHornIce:
            return "horn_ice.png";
        case ItemId::kHornLight:
            return "horn_light.png";
        case ItemId::kHornBright:
            return "horn_bright.png";
        default:
            return nullptr;
    }
}

}  // namespace nestguard
