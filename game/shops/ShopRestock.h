#pragma once

#include <optional>
#include <string>

#include "game/shops/DiscountType.h"

namespace nestguard {

// The stock of the chest and discount shelf, kept in the profile: for each of the eight slots
// its product code, its price and whether it is sold out. Slots 1 and 8 hold the two chests,
// slots 2 to 7 the goods of one row of "discount.xml".
class ShopRestock {
public:
    static constexpr int kGoldChestSlot = 1;
    static constexpr int kDiamondChestSlot = 8;
    static constexpr int kFirstGoodsSlot = 2;
    static constexpr int kLastGoodsSlot = 7;

    // Puts the chests back on sale; in shop mode also stocks the goods slots afresh, from the
    // first row on the first visit, otherwise from a row drawn among those up to the player's
    // game level, each with a price drawn anew and on sale again.
    static void refreshShop(DiscountType mode);

    // The restock on entering the screen: always in chest mode; in shop mode on the first visit
    // or when the local time `localDate` ("YYYY-MM-DD HH:MM:SS") falls in another period of
    // the day than the last automatic restock, whose hour it then stores. A time that cannot
    // be read restocks the goods only on the first visit (logged).
    static void restockOnEntry(DiscountType mode, const std::string& localDate);

    // The hour 0..23 of "YYYY-MM-DD HH..."; nullopt for any other text.
    static std::optional<int> hourOf(const std::string& localDate);

private:
    static int drawStockRow();
    static void stockGoods(int row);
};

}  // namespace nestguard
