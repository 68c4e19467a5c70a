#pragma once

namespace nestguard {

// Which of its two shops the chest and discount screen opens as. The values are the ones the
// shop chooser hands over, so they never change.
enum class DiscountType {
    // Two chests to open for a random product, one at a time or five or ten at once.
    ChestMode = 0,
    // Six goods at a price drawn at restock, each sold once until the next restock.
    ShopMode = 1,
};

}  // namespace nestguard
