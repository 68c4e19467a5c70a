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
    // Eggs the monsters caught; a win's marks are counted from them.
    int eggsCaught = 0;

    // What a win is worth: three marks when no egg was caught, two for one, one otherwise.
    int winMarks() const { return eggsCaught == 0 ? 3 : eggsCaught == 1 ? 2 : 1; }
};

}  // namespace nestguard
