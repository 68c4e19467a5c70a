#pragma once

#include <cstdint>

namespace nestguard {

// Where a shot is in its short life. The values are fixed.
enum class BulletStatus : std::int32_t {
    Created = 0,  // constructed; the first update starts it
    Flying = 1,   // a projectile in flight, or a beam widening
    Spent = 2,    // has done its work: a hit (set by the battle), a beam firing, a blast at once
    Fading = 3,   // the end effect is running
    Dead = 4,     // finished; the battle removes it
};

}  // namespace nestguard
