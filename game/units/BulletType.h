#pragma once

#include <cstdint>

namespace nestguard {

// The eight kinds of shot. The values are fixed: the battle's skill records and tables name
// kinds by number.
enum class BulletType : std::int32_t {
    MachineGunShot = 0,       // machine gun; flies, hidden for its first 0.03 s
    ShotgunPellet = 1,        // shotgun; flies, hidden for its first 0.02 s
    Blast = 2,                // rocket shot and skill; appears at the target point
    LazerBeam = 3,            // lazer shot; reaches from the muzzle toward the target
    Peck = 4,                 // basic weapon; flies
    SkillLazerBeam = 5,       // lazer skill; centred on the muzzle, reaches both ways
    ShotgunSkillPellet = 6,   // shotgun skill; flies, hidden for its first 0.02 s
    MachineGunSkillShot = 7,  // machine-gun skill; flies, hidden for its first 0.03 s
};

// Kinds that fly in a straight line and are used up by their first hit.
constexpr bool isProjectile(BulletType type) {
    return type == BulletType::MachineGunShot || type == BulletType::ShotgunPellet ||
           type == BulletType::Peck || type == BulletType::ShotgunSkillPellet ||
           type == BulletType::MachineGunSkillShot;
}

// Kinds that hit along a line instead of with their picture's box.
constexpr bool isBeam(BulletType type) {
    return type == BulletType::LazerBeam || type == BulletType::SkillLazerBeam;
}

}  // namespace nestguard
