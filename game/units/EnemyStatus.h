#pragma once

#include <cstdint>

namespace nestguard {

// The states of a monster. The values are fixed (the battle and its tests compare them).
enum class EnemyStatus : std::int32_t {
    Created = 0,     // constructed; the first update starts the path
    Walking = 1,     // on its path: can be hit and can catch eggs
    Catching = 2,    // has reached an egg (set by the battle)
    Retreating = 3,  // carrying the egg back to its birth point
    Killed = 4,      // hit points exhausted (set by the battle)
    Dying = 5,       // the death effect is running
    Dead = 6,        // finished; the battle removes it
    Escaped = 7,     // back at its birth point with the egg; the battle removes it
};

}  // namespace nestguard
