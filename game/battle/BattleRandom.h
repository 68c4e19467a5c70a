#pragma once

#include <cstdlib>

namespace nestguard {

// A whole number in [0, below) from the battle's one random sequence (seeded when the battle is
// built), so that a battle with a fixed seed draws the same numbers in the same order. `below`
// must be above 0.
inline int randomBelow(int below) {
    return static_cast<int>(lrand48() % below);
}

}  // namespace nestguard
