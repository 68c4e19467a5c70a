#pragma once

#include <vector>

namespace nestguard {

// What this battle has earned so far; the result dialog credits it to the profile.
struct BattleRewards {
    int earnedGold = 0;
    // Endless mode: only first kills of bosses pay. A replayed old level pays none after all.
    int earnedDiamond = 0;
    // The item ids a first clear dropped; empty before a win and after a loss.
    std::vector<int> drops;
};

}  // namespace nestguard
