/*
 * Decides when the shelf is restocked and writes the product, price and sale state of its slots.
 * restockOnEntry() weighs the mode, the first visit and the hour, then calls refreshShop(), which
 * resets the chests and in shop mode fills the goods from one row of codes. Both functions read
 * the first-visit flag, which ties them to a fixed order.
 */
#include "game/shops/ShopRestock.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/shops/ProductCode.h"
#include "game/shops/ProductDraw.h"
#include "game/shops/ShelfPrice.h"

namespace nestguard {

namespace {

constexpr int kFirstVisitRow = 1;
constexpr int kGoodsPerRow = ShopRestock::kLastGoodsSlot - ShopRestock::kFirstGoodsSlot + 1;

void putOnSale(int slot, int code, ShelfPrice price) {
    ShopStock* resources = ShopStock::getInstance();
    resources->setIsSoldOut(slot, false);
    resources->setDiscount(slot, code);
    resources->setDiscountPrice(slot, price.gold, price.amount);
}

}  // namespace

// A shelf is stocked whole: never a slot's new product at its old price.
void ShopRestock::refreshShop(DiscountType mode) {
    ng::SettingsStore::Batch whole;
    putOnSale(kGoldChestSlot, ProductCode::kGoldChest, {true, ShelfPrice::kGoldChestGold});
    putOnSale(kDiamondChestSlot, ProductCode::kDiamondChest,
              {false, ShelfPrice::kDiamondChestDiamonds});
    if (mode == DiscountType::ShopMode) {
        stockGoods(ShopStock::getInstance()->isFirstInDiscountShop() ? kFirstVisitRow
                                                                     : drawStockRow());
    }
}

int ShopRestock::drawStockRow() {
    // The shop opens from game level 13; a damaged profile must not divide by zero.
    int level = std::max(1, PlayerProfile::getInstance()->getUserGameLevel());
    // below(13) gives 0 to 12, so a player at level 13 draws among rows 1 to 13.
    return ng::RandomSource::getInstance().below(level) + 1;
}

void ShopRestock::stockGoods(int row) {
    DataTables* resources = DataTables::getInstance();
    std::vector<int> codes = resources->getDiscountInfo(row);
    // A row counts only with exactly six codes, one for each of slots 2 to 7. A bad drawn row
    // falls back to row 1; a bad row 1 leaves the goods alone, although refreshShop() has already
    // put the chests back on sale.
    if (codes.size() != kGoodsPerRow && row != kFirstVisitRow) {
        ng::log("discount shop: \"discount.xml\" has no stock row %d; offering row %d", row,
                kFirstVisitRow);
        codes = resources->getDiscountInfo(kFirstVisitRow);
    }
    if (codes.size() != kGoodsPerRow) {
        ng::log("discount shop: \"discount.xml\" has no stock row %d; the goods stay as they were",
                kFirstVisitRow);
        return;
    }
    for (int slot = kFirstGoodsSlot; slot <= kLastGoodsSlot; ++slot) {
        int code = codes[static_cast<std::size_t>(slot - kFirstGoodsSlot)];
        // Two draws are made per slot, the discount first. Swapping them, or skipping one, would
        // change the shelf that a fixed seed produces.
        bool discounted = ProductDraw::randIsDiscount();
        bool inGold = ProductDraw::randIsGold();
        // Looked up for weapon parts as well, where forGoods() does not use it.
        int hornDiamonds = resources->getWeapon(code, 1).diamondCost;
        putOnSale(slot, code, ShelfPrice::forGoods(code, hornDiamonds, discounted, inGold));
    }
}

void ShopRestock::restockOnEntry(DiscountType mode, const std::string& localDate) {
    if (mode == DiscountType::ChestMode) {
        refreshShop(mode);
        return;
    }
    ShopStock* resources = ShopStock::getInstance();
    std::optional<int> hour = hourOf(localDate);
    if (!hour) {
        ng::log("discount shop: cannot read the hour of the local time \"%s\"", localDate.c_str());
    }
    bool firstVisit = resources->isFirstInDiscountShop();
    if (!firstVisit && !(hour && resources->canShopRefresh(*hour))) {
        return;
    }
    ng::SettingsStore::Batch whole;
    refreshShop(mode);
    // Cleared after refreshShop(), which reads the same flag to choose row 1; the other way round,
    // the first visit would get a drawn row.
    resources->notFirstInDiscountShop();
    // Without a readable time the stored hour stays as it was, and the next entry is compared with
    // that older hour.
    if (hour) {
        resources->setLastShopRefreshHour(*hour);
    }
}

std::optional<int> ShopRestock::hourOf(const std::string& localDate) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    char after = '\0';
    // Four numbers, then the end or the minutes' colon; sscanf's %d would overflow silently on
    // a huge number, so the hour is also bounded.
    int read =
        std::sscanf(localDate.c_str(), "%4d-%2d-%2d %2d%c", &year, &month, &day, &hour, &after);
    // "YYYY-MM-DD 14:30:00" reads five items and gives 14; a text ending after the 14 reads four
    // and gives the same. With "141" the third digit lands in `after` and the text is refused.
    if (read < 4 || (read == 5 && after != ':') || hour < 0 || hour > 23) {
        return std::nullopt;
    }
    return hour;
}

}  // namespace nestguard
