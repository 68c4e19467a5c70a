#pragma once

#include <vector>

#include "game/foundation/LevelMessage.h"

namespace nestguard {

// Endless mode's cycle of ever stronger bosses: the next one comes `bossDelay` seconds after
// the previous one was killed (the first in the first frame). Owned by the wave scheduler; the
// collision pass reads which boss is on the field and calls the next one when it is killed.
struct EndlessCycle {
    std::vector<LevelMessage> bosses;  // the records the cycle goes round
    int bossCount = 0;                 // bosses spawned so far
    bool bossPending = true;           // waiting to spawn the next boss
    float bossTimer = 1.0f;            // seconds since `bossPending` was set
    float bossDelay = 1.0f;            // seconds from `bossPending` to the next boss

    // The bosses killed: all those spawned but the one on the field, if one is.
    int bossesBeaten() const { return bossPending ? bossCount : bossCount - 1; }

    // Index in `bosses` of the boss spawned last, the one on the field; 0 without bosses.
    int bossOnField() const {
        int kinds = static_cast<int>(bosses.size());
        return kinds == 0 ? 0 : ((bossCount - 1) % kinds + kinds) % kinds;
    }
};

}  // namespace nestguard
