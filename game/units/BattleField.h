#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponType.h"

namespace ng {
class RandomSource;
}

namespace nestguard {

class Egg;
class Enemy;
struct LevelMessage;

// What units ask of the battle they fight in: the only way they reach the field, the player's
// weapon table and switches, the speakers and the battle's random sequence. The battle scene
// implements it; tests use a small fixture. Monsters made by monsters are always inserted after the
// frame's unit updates (`deferred`), since the battle may be walking its enemy list at the time.
class BattleField {
public:
    virtual ~BattleField() = default;

    // The eggs on the field, in the battle's order.
    virtual const std::vector<ng::RefPtr<Egg>>& getEggVec() const = 0;

    // The monster a spawn record describes: at the record's clock position (`useClock`) or at
    // `position`. Null when the record names no monster.
    virtual Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                      bool deferred) = 0;
    // A monster by kind (an `EnemyType` value), added at depth `zOrder`.
    virtual Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                               int zOrder, bool deferred) = 0;

    // The part of the battle's space the screen shows, design points (origin at the bottom
    // left, as wide as the visible screen). Monsters face and fall by its centre.
    virtual ng::Rect getFieldRect() const = 0;

    // The weapon table's record of `weapon` at `level`.
    virtual WeaponMessage getWeapon(WeaponType weapon, int level) const = 0;

    // The player's sound switch, asked afresh before each sound a unit decides to make.
    virtual bool isSoundOn() const = 0;
    // Plays the game's sound `name` (a short sound name such as "2" or "powerup", turned into
    // its file the game's way) once, at pitch 1, pan 0 and gain 1; the effect's id.
    virtual unsigned playSound(const std::string& name) = 0;
    // Stops the effect `id` (nothing when it has ended).
    virtual void stopSound(unsigned id) = 0;

    // The random sequence the battle draws on, units included.
    virtual ng::RandomSource& getRandom() = 0;
};

}  // namespace nestguard
