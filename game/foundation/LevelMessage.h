#pragma once

#include <cstdint>
#include <vector>

#include "game/foundation/EnemyActions.h"

namespace nestguard {

// The record's `monsterType` values: a rescued egg, or the first and last monster kinds.
inline constexpr int kRescuedEgg = 0;
inline constexpr int kFirstMonsterType = 1;
inline constexpr int kLastMonsterType = 8;

// One scripted spawn of a level: a monster (or a rescued egg) with its statistics, its path and
// its triggers. A plain value record; copying copies the whole tree of nested spawns.
struct LevelMessage {
    LevelMessage();
    LevelMessage(const LevelMessage&);
    LevelMessage(LevelMessage&&) noexcept;
    LevelMessage& operator=(const LevelMessage&);
    LevelMessage& operator=(LevelMessage&&) noexcept;
    ~LevelMessage();

    float time = 0;                 // battle seconds at which the spawn happens
    std::int32_t monsterType = -1;  // kRescuedEgg, a monster kind, -1 a path element
    std::int32_t health = 0;        // hit points
    float speed = 0;                // walking speed, points per second
    bool isBoss = false;            // hit-point bar, stays after a catch
    float position = 0;             // entry point as a clock hour on the screen edge
    float distance = 0;             // when not 0: entry this many points from the field's middle
    float gold = 0;                 // gold reward, truncated when handed to the monster
    float diamond = 0;              // diamond reward, truncated when handed to the monster
    float scale = 1.0f;             // drawing scale
    std::int32_t zorder = 1;        // drawing layer 1..8
    std::vector<EnemyActions> moveActions;  // the path

    bool perishPalsy = false;     // dying paralyses nearby eggs
    float palsyScale = 1.0f;      // size factor of the paralysing area
    float palsyTime = 0;          // seconds an egg stays paralysed; meaningful with perishPalsy
    bool perishPregnent = false;  // dying releases monsters
    std::vector<LevelMessage> perishPregnentEnemys;  // the monsters released on death

    bool splitWithTimer = false;            // splits (slime) or hatches (spider egg) on a timer
    float splitTime = -1.0f;                // seconds between splits / until hatching
    std::int32_t splitCount = 0;            // copies in splitEnemys; meaningful with splitWithTimer
    std::vector<LevelMessage> splitEnemys;  // what a split or hatch produces
};

}  // namespace nestguard
