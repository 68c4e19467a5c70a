#pragma once

#include <cstdint>
#include <string>

namespace nestguard {

// The statistics of one weapon kind at one level (or, for the horn rows, a horn's name, texts
// and price), as one row of "equipment.xml" holds them. Every number defaults to 0, every
// string to empty. Times are seconds.
struct WeaponMessage {
    std::int32_t type = 0;               // WeaponType value, or a horn item id 101..105
    std::int32_t level = 0;              // 0: the row shown for a weapon not yet owned; 1..60 owned
    std::int32_t skillLevel = 0;         // level of the weapon's skill
    float interval = 0;                  // seconds between two shots
    std::int32_t goldCost = 0;           // gold price of the level-up from this level
    std::int32_t diamondCost = 0;        // diamond price of the level-up (horns: the price)
    std::string name;                    // display name, GBK
    std::int32_t eachMp = 0;             // skill energy gained per kill
    std::int32_t needMp = 0;             // skill energy needed for the skill
    std::int32_t normalAttack = 0;       // damage of a normal shot
    std::int32_t bulletNumber = 0;       // pellets per normal shot
    std::int32_t cartridgeLimit = 0;     // machine-gun cartridge size
    float cartInterval = 0;              // machine-gun reload seconds
    std::int32_t radius = 0;             // fan half-angle (degrees), blast radius or beam width
    std::int32_t skillAttack = 0;        // damage of a skill shot
    float skillInterval = 0;             // seconds between skill volleys
    std::int32_t skillBulletNumber = 0;  // pellets per skill volley
    std::int32_t skillCartridgeLimit = 0;  // volleys per skill use
    std::int32_t skillRadius = 0;          // size parameter of a skill shot
    std::int32_t skillRange = 0;           // spread parameter of the skill
    std::int32_t DPS = 0;                  // damage figure shown in the weapon shop
    std::string descrip;                   // skill description, GBK
    std::string lvlupDescrip;              // level-up description, GBK
    std::int32_t normalAttackAttr = 0;     // weapon-shop bars, 0..1000
    std::int32_t intervalAttr = 0;
    std::int32_t radiusAttr = 0;
    std::int32_t skillAttr = 0;
};

}  // namespace nestguard
