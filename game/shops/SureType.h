#pragma once

namespace nestguard {

// What the confirmation dialog asks the player to agree to.
enum class SureType {
    // A gold payment falls short: cover the shortfall with diamonds.
    GoldNotEnough = 0,
    // A payment in diamonds.
    SureDiamond = 2,
};

}  // namespace nestguard
