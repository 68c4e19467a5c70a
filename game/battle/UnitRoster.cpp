/*
 * Builds monsters, eggs and shots, adds each to the stage and records it in the matching list.
 * Every factory may return null, and that is checked first, so a failed build touches neither the
 * stage, the lists nor the free holes. Monsters and eggs are also refused once the roster is
 * closed; shots are not. Random choices draw from the battle's own sequence, so the order of draws
 * is part of the behaviour.
 */
#include "game/battle/UnitRoster.h"

#include <utility>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Node.h"
#include "game/foundation/PlayerProfile.h"
#include "game/units/BattleField.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace nestguard {

namespace {

// Depths of eggs by the row of their hole: lower holes are drawn in front.
constexpr int kLowerEggZ = 15;
constexpr int kMiddleEggZ = 14;
constexpr int kUpperEggZ = 13;

constexpr int kMachineGunShotZ = 6;
constexpr int kPelletZ = 7;
constexpr int kBeamZ = 8;
constexpr int kOtherShotZ = 30;

// Any kind without a case of its own takes the top depth, so a new kind is drawn above the units
// unless it is added here.
int bulletDepth(BulletType kind) {
    switch (kind) {
        case BulletType::MachineGunShot:
            return kMachineGunShotZ;
        case BulletType::ShotgunPellet:
            return kPelletZ;
        case BulletType::LazerBeam:
            return kBeamZ;
        default:
            return kOtherShotZ;
    }
}

// Checks the number before the cast, so that the result is a weapon from 0 up to but not including
// kWeaponCount.
WeaponType weaponOrNormal(int weapon) {
    if (weapon < 0 || weapon >= kWeaponCount) {
        ng::log("battle: equipped weapon %d is unknown; using the basic weapon", weapon);
        return WeaponType::Normal;
    }
    return static_cast<WeaponType>(weapon);
}

}  // namespace

UnitRoster::UnitRoster(ng::Node& stage, BattleField& battle, PlayerProfile& profile,
                       ng::Vec2 homeCentre)
    : stage(stage), battle(battle), profile(profile), homeCentre(homeCentre) {}

Enemy* UnitRoster::createEnemy(EnemyType type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                               int zOrder, bool deferred) {
    if (!open) {
        return nullptr;
    }
    Enemy* enemy = Enemy::create(type, hp, speed, born, target, &battle);
    if (enemy == nullptr) {
        ng::log("battle: no monster of kind %d could be made", static_cast<int>(type));
        return nullptr;
    }
    // Even a deferred monster goes on the stage at once; only its place in the enemy list waits.
    stage.addChild(enemy, zOrder);
    if (deferred) {
        pendingEnemies.emplace_back(enemy);
    } else {
        insertByDepth(enemy);
    }
    return enemy;
}

// With depths 16 and 18 in the list, a newcomer at 18 starts in front, swaps past 16 and stops,
// because the comparison is strict: equal depths are not swapped.
void UnitRoster::insertByDepth(Enemy* enemy) {
    enemies.emplace(enemies.begin(), enemy);
    // One bubble pass over the whole list: on a list sorted by depth this carries the newcomer
    // to just before the first enemy at its depth or deeper.
    for (std::size_t i = 0; i + 1 < enemies.size(); ++i) {
        if (enemies[i + 1]->getLocalZOrder() < enemies[i]->getLocalZOrder()) {
            std::swap(enemies[i], enemies[i + 1]);
        }
    }
}

// Appends in the order the monsters were made, without sorting, so the list need not be ordered by
// depth afterwards.
void UnitRoster::mergePendingEnemies() {
    enemies.insert(enemies.end(), pendingEnemies.begin(), pendingEnemies.end());
    pendingEnemies.clear();
}

Egg* UnitRoster::createEgg(WeaponType weapon, int level, ng::Vec2 born) {
    if (freeHoles.empty() || !open) {
        return nullptr;
    }
    // The draw comes before the first-egg check, so the first egg takes its turn in the random
    // sequence too.
    auto index =
        static_cast<std::size_t>(battle.getRandom().below(static_cast<int>(freeHoles.size())));
    // Reading the flag also clears it. Index 0 is the centre hole only if that hole was the first
    // one added to the free list.
    if (std::exchange(firstEgg, false)) {
        index = 0;  // the centre hole
    }
    ng::Vec2 hole = freeHoles[index];
    Egg* egg = Egg::create(weapon, level, born == kNoPoint ? hole : born, hole, &battle);
    if (egg == nullptr) {
        return nullptr;
    }
    // Taken only now that the egg exists, so a failed build does not lose a hole. The remaining
    // holes keep their order.
    freeHoles.erase(freeHoles.begin() + static_cast<std::ptrdiff_t>(index));

    // Smaller y is lower on the screen. The middle depth needs a y exactly equal to that of the
    // home centre.
    int z = hole.y < homeCentre.y ? kLowerEggZ : (hole.y > homeCentre.y ? kUpperEggZ : kMiddleEggZ);
    stage.addChild(egg, z);
    if (egg->getPositionX() < homeCentre.x) {
        egg->setMirror(true);
    }
    eggs.emplace_back(egg);
    ng::EventLog::getInstance().emit(
        "egg",
        {{"weapon", static_cast<int>(weapon)}, {"level", level}, {"x", hole.x}, {"y", hole.y}});
    return egg;
}

Egg* UnitRoster::createEquippedEgg() {
    int weapon = profile.getCurWeapon();
    return createEgg(weaponOrNormal(weapon), profile.getUserWeaponLevel(weapon), kNoPoint);
}

// The draw is a list of ten slots, one picked evenly. With weapon 2 equipped and only 1 and 2
// owned, weapon 2 holds six slots, weapon 1 holds one, and the basic weapon holds three.
WeaponType UnitRoster::randomWeapon() const {
    int equipped = profile.getCurWeapon();
    std::vector<int> draw(5, equipped);
    draw.push_back(static_cast<int>(WeaponType::Normal));
    for (int weapon = ItemId::kFirstWeapon; weapon <= ItemId::kLastWeapon; ++weapon) {
        bool owned = profile.getUserWeaponLevel(weapon) >= 1;
        draw.push_back(owned ? weapon : static_cast<int>(WeaponType::Normal));
    }
    return static_cast<WeaponType>(
        draw[static_cast<std::size_t>(battle.getRandom().below(static_cast<int>(draw.size())))]);
}

ng::RandomSource& UnitRoster::getRandom() const {
    return battle.getRandom();
}

Egg* UnitRoster::rescueEgg(WeaponType weapon, ng::Vec2 born) {
    return createEgg(weapon, profile.getUserWeaponLevel(static_cast<int>(weapon)), born);
}

Bullet* UnitRoster::createBullet(BulletType kind, int damage, float speed, ng::Vec2 born,
                                 ng::Vec2 target, Egg* creator, int radius) {
    Bullet* bullet = Bullet::create(kind, damage, speed, born, target, creator, radius);
    if (bullet == nullptr) {
        return nullptr;
    }
    stage.addChild(bullet, bulletDepth(kind));
    bullets.emplace_back(bullet);
    return bullet;
}

}  // namespace nestguard
