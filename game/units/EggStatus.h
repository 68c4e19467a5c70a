#pragma once

#include <cstdint>

namespace nestguard {

// The states of an egg. The values are fixed (the battle and its tests compare them); 6 and 7
// are not used by eggs.
enum class EggStatus : std::int32_t {
    Created = 0,  // constructed; the first update starts the walk home
    Walking = 1,  // on the way to its home hole: can neither fire nor be caught
    Ready = 2,    // at home: may fire, use its skill and be caught
    Caught = 3,   // caught by a monster or struck down (set by the battle)
    Dying = 4,    // the "die" animation and the fade-out are running
    Dead = 5,     // finished; the battle removes it
    Fainted = 8,  // paralysed for a while; may still be caught
};

}  // namespace nestguard
