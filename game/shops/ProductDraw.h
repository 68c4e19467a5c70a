#pragma once

#include <optional>

namespace nestguard {

// The chance draws of the chest and discount shop. Each is a whole percent 0..99 from the run's
// random source, every value equally likely, so a fixed seed repeats them.
class ProductDraw {
public:
    // The product a chest gives for the draw `percent` (0..99): the weighted table of the gold
    // or the diamond chest, whose lowest numbers go to its last entries. A code of weight 0 is
    // never given.
    static int mysteryProduct(bool isGold, int percent);
    // mysteryProduct for the next draw.
    static int randMysteryProduct(bool isGold);
    // What the `opened`-th (from 0) chest of its kind opened one at a time gives, whatever the
    // draw: the first eleven of each kind are fixed so that a new player soon holds the first
    // weapon's parts and a few horns. Nullopt from the twelfth on.
    static std::optional<int> firstChestProduct(bool isGold, int opened);

    // Shelf prices: 40 % of the goods are priced in gold, 20 % are halved.
    static bool randIsGold();
    static bool randIsDiscount();

    // The next draw, 0..99.
    static int nextPercent();
};

}  // namespace nestguard
