#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

class Egg;
class Enemy;
struct LevelMessage;

// What units ask of the battle they fight in. The battle scene implements it; tests use a
// small fixture. Monsters made by monsters are always inserted after the frame's unit
// updates (`deferred`), since the battle may be walking its enemy list at the time.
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
};
