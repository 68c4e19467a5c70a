#pragma once

#include <optional>
#include <string>

namespace nestguard {

// What one slot of the chest and discount shelf costs, as the profile keeps it: the currency
// flag and the amount, "1 2000" for 2,000 gold, "0 5" for 5 diamonds.
struct ShelfPrice {
    bool gold = false;
    int amount = 0;

    // The chests' fixed prices.
    static constexpr int kGoldChestGold = 2000;
    static constexpr int kDiamondChestDiamonds = 5;

    // The price of goods `code` (a weapon part 1..4, else a horn whose own price in diamonds
    // is `hornDiamonds`), in gold or diamonds, halved or not. Halves are cut toward zero: a
    // horn of 5 diamonds costs 2 diamonds or 1,000 gold halved.
    static ShelfPrice forGoods(int code, int hornDiamonds, bool discounted, bool inGold);

    // The price in the profile's text; nullopt (logged) for a text that is not a currency flag
    // 0 or 1 and an amount from 0 up with nothing after it, so that a damaged profile never
    // sells at a negative price or at a price read from part of a number.
    static std::optional<ShelfPrice> parse(const std::string& text);
};

}  // namespace nestguard
