#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"

namespace nestguard {

struct LevelMessage;

// One step of a monster's path: where it walks next and what changes as it leaves the point.
// A plain value record; copying copies the escort spawns deeply.
struct EnemyActions {
    // What a step does. Only Move walks; a step of any other value ends the path there.
    enum ActionType : std::int32_t {
        Move = 0,
    };

    EnemyActions();
    // The form the enemy uses for its own entry point: health change 0, scale -1, no triggers.
    EnemyActions(ng::Vec2 point, float speed, ActionType type);
    EnemyActions(const EnemyActions&);
    EnemyActions(EnemyActions&&) noexcept;
    EnemyActions& operator=(const EnemyActions&);
    EnemyActions& operator=(EnemyActions&&) noexcept;
    ~EnemyActions();

    ng::Vec2 point;             // design points; (0, 0)
    float speed = 0;            // points per second; > 0 becomes the monster's speed as it leaves
    std::int32_t type = Move;   // an ActionType value as read from the file
    std::int32_t health = -1;   // added to the hit points as the monster leaves, unless 0
    std::int32_t diamond = -1;  // replaces the diamond reward as it leaves, unless -1
    std::int32_t gold = -1;     // replaces the gold reward as it leaves, unless -1
    float scale = 1.0f;         // read from the file, not used by the monster
    float distance = 0;         // read from the file, not used by the monster
    std::int32_t zorder = 1;    // read from the file, not used by the monster
    std::vector<LevelMessage> positionTriggerEnemys;  // escorts released at the point
};

}  // namespace nestguard
