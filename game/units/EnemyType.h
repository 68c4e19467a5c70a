#pragma once

#include <cstdint>

namespace nestguard {

// The kinds of monster. The values are fixed: spawn records name a kind by its number.
enum class EnemyType : std::int32_t {
    Ghost = 1,         // skeleton "guihun_zhengmian"
    Spider = 2,        // skeleton "2"
    Chomper = 3,       // skeleton "3"; spits its escorts out one by one
    Slime = 4,         // picture "ruanni.png"; splits on a timer
    ThreadSpider = 5,  // skeleton "2" hanging from "spiderthread.png"
    SpiderEgg = 6,     // skeleton "6"; does not walk, hatches on a timer
    Ball = 7,          // picture "ball.png"; jumps along its path
    Bull = 8,          // skeleton "xiniu"
};

}  // namespace nestguard
