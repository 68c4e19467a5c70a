#pragma once

#include <cstdint>

namespace nestguard {

// What a monster does once it has caught an egg. The values are fixed.
enum class EnemyAttackType : std::int32_t {
    FleeAfterCatch = 0,  // carries the egg off the field (ordinary monsters)
    StayAfterCatch = 1,  // stands for a second, then walks on (bosses)
};

}  // namespace nestguard
