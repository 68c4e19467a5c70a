/*
 * Runs the shop's restocking and reads the outcome back from the shared stock: which slots a visit
 * in chest mode or shop mode refills, how the visit's hour is taken from a local time text, and
 * which stock rows a refresh may draw. The first visit has a fixed row, while later draws depend
 * on the player's game level, so the tests set the level and the first-visit flag before they
 * restock. The drawn row is not read directly but recognised by matching the goods on the shelf
 * with the table.
 */
#include "game/shops/ShopRestock.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RandomSource.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/ShelfPrice.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

class ShopRestockTest : public GameTest {
protected:
    // Keeps slot order, because the result is compared element by element with a row of the table.
    std::vector<int> goodsCodes() const {
        std::vector<int> codes;
        for (int slot = ShopRestock::kFirstGoodsSlot; slot <= ShopRestock::kLastGoodsSlot; ++slot) {
            codes.push_back(game.getDiscountType(slot));
        }
        return codes;
    }

    // The stock row whose six codes the goods slots hold; 0 when none does.
    int rowOnShelf(int highestRow) const {
        // Tries the rows from 1 up, so if two rows held the same codes the lower number would be
        // reported.
        for (int row = 1; row <= highestRow; ++row) {
            if (DataTables::getInstance()->getDiscountInfo(row) == goodsCodes()) {
                return row;
            }
        }
        return 0;
    }

    ShopStock& game = *ShopStock::getInstance();
};

TEST(ShopRestockHour, TheHourIsTheFourthNumberOfTheLocalTime) {
    struct Case {
        const char* text;
        std::optional<int> hour;
    };
    // An hour counts from 0 to 23, so 24, -1 and 123 give none. A date alone has three numbers and
    // no fourth to read, while "2026-12-25 9" is enough without minutes.
    const Case cases[] = {
        {"2014-11-27 20:56:30", 20},
        {"2026-12-25 08:59:00", 8},
        {"2026-12-25 00:00:00", 0},
        {"2026-12-25 23:59:59", 23},
        {"2026-1-5 9:03:00", 9},
        {"2026-12-25 9", 9},
        {"", std::nullopt},
        {"noon", std::nullopt},
        {"2026-12-25", std::nullopt},
        {"2026-12-25 24:00:00", std::nullopt},
        {"2026-12-25 -1:00:00", std::nullopt},
        {"2026-12-25 123:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShopRestock::hourOf(c.text), c.hour) << c.text;
    }
}

TEST_F(ShopRestockTest, ChestModeRestocksOnlyTheTwoChests) {
    // Slots 1 and 3 both start sold out, so the restock has to clear one mark and leave the other.
    game.setDiscount(3, 101);
    game.setIsSoldOut(3, true);
    game.setIsSoldOut(1, true);
    ShopRestock::restockOnEntry(DiscountType::ChestMode, "2026-12-25 10:00:00");
    EXPECT_EQ(game.getDiscountType(1), -2);
    EXPECT_EQ(game.getDiscountPrice(1), "1 2000");
    EXPECT_FALSE(game.isSoldOut(1));
    EXPECT_EQ(game.getDiscountType(8), -3);
    EXPECT_EQ(game.getDiscountPrice(8), "0 5");
    EXPECT_EQ(game.getDiscountType(3), 101) << "the goods wait for a visit in shop mode";
    EXPECT_TRUE(game.isSoldOut(3));
    // A chest visit does not use up the first shop visit, and it leaves the refresh hour at 0
    // although the time given says 10.
    EXPECT_TRUE(game.isFirstInDiscountShop());
    EXPECT_EQ(game.getLastShopRefreshHour(), 0);
}

TEST_F(ShopRestockTest, TheFirstVisitOffersTheFirstRowAtPricesOfTheTable) {
    // A level of 40 would allow many rows, which shows that the first visit takes row 1 whatever
    // the level.
    PlayerProfile::getInstance()->setUserGameLevel(40);
    ng::RandomSource::getInstance().seed(3);
    ShopRestock::restockOnEntry(DiscountType::ShopMode, "2026-12-25 14:30:00");
    EXPECT_EQ(goodsCodes(), DataTables::getInstance()->getDiscountInfo(1));
    EXPECT_FALSE(game.isFirstInDiscountShop());
    EXPECT_EQ(game.getLastShopRefreshHour(), 14);
    for (int slot = ShopRestock::kFirstGoodsSlot; slot <= ShopRestock::kLastGoodsSlot; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        int code = game.getDiscountType(slot);
        std::optional<ShelfPrice> price = ShelfPrice::parse(game.getDiscountPrice(slot));
        ASSERT_TRUE(price.has_value());
        int base = DataTables::getInstance()->getWeapon(code, 1).diamondCost;
        // The draw may or may not halve a price, so both amounts are accepted in the currency the
        // slot shows: a horn of 5 diamonds sold in gold may cost 2000 or 1000.
        std::set<int> allowed;
        for (bool halved : {false, true}) {
            allowed.insert(ShelfPrice::forGoods(code, base, halved, price->gold).amount);
        }
        EXPECT_EQ(allowed.count(price->amount), 1u) << price->amount;
        EXPECT_FALSE(game.isSoldOut(slot));
    }
}

TEST_F(ShopRestockTest, LaterRestocksDrawRowsUpToTheGameLevel) {
    game.notFirstInDiscountShop();
    for (int level : {13, 20}) {
        SCOPED_TRACE("game level " + std::to_string(level));
        PlayerProfile::getInstance()->setUserGameLevel(level);
        ng::RandomSource::getInstance().seed(level);
        std::set<int> rows;
        for (int i = 0; i < 12; ++i) {
            ShopRestock::refreshShop(DiscountType::ShopMode);
            rows.insert(rowOnShelf(60));
        }
        EXPECT_EQ(rows.count(0), 0u) << "every shelf is one row";
        // The set is sorted, so its last element is the highest row drawn. For level 13 it must
        // lie from 10 to 13.
        EXPECT_LE(*rows.rbegin(), level);
        EXPECT_GT(*rows.rbegin(), level - 4) << "the highest rows come too";
        EXPECT_GE(rows.size(), 6u) << "the rows vary";
    }
}

// Drawn often enough, the rows on the shelf are every row from the first to the game level's,
// and only those: none is a row the table lacks, which would put the first row up instead.
TEST_F(ShopRestockTest, TheDrawnRowsAreEveryRowFromTheFirstToTheGameLevelsAndNoOther) {
    game.notFirstInDiscountShop();
    for (int level : {1, 2, 13}) {
        SCOPED_TRACE("game level " + std::to_string(level));
        PlayerProfile::getInstance()->setUserGameLevel(level);
        srand48(level);
        std::set<int> rows;
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5 * level; ++i) {
            ShopRestock::refreshShop(DiscountType::ShopMode);
            rows.insert(rowOnShelf(60));
        }
        const std::string log = testing::internal::GetCapturedStderr();
        std::set<int> expected;
        for (int row = 1; row <= level; ++row) {
            expected.insert(row);
        }
        // Equality catches a row that never came as well as one too many, including the 0 that
        // stands for a shelf matching no row.
        EXPECT_EQ(rows, expected);
        // A missing row would be replaced by row 1, which the set cannot tell from a real draw of
        // row 1, so the log is searched as well.
        EXPECT_EQ(log.find("has no stock row"), std::string::npos) << log;
    }
}

TEST_F(ShopRestockTest, ABrokenGameLevelOrLocalTimeStillStocksTheShelf) {
    PlayerProfile::getInstance()->setUserGameLevel(0);
    game.notFirstInDiscountShop();
    ShopRestock::refreshShop(DiscountType::ShopMode);
    EXPECT_EQ(goodsCodes(), DataTables::getInstance()->getDiscountInfo(1))
        << "no division by a game level of 0";

    // The sold-out mark serves as a probe: a restock of the slot would clear it.
    game.setIsSoldOut(2, true);
    ShopRestock::restockOnEntry(DiscountType::ShopMode, "not a time");
    EXPECT_TRUE(game.isSoldOut(2)) << "an unreadable time restocks nothing after the first visit";
}

}  // namespace

}  // namespace nestguard
