/*
 * Drives the horn shop screen with simulated taps and checks the balances, horn counts, price
 * flags and labels that result. A test writes the player's state into the PlayerProfile and
 * ShopStock singletons, opens the scene, then finds widgets by name and presses them. Results are
 * read back both from the singletons and from the text on screen, so a display that lags behind
 * the stored state fails too. Opening a scene replaces the running one, so each visit uses the
 * pointer that its own open() returned.
 */
#include "game/shops/Horn.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Label.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/battle/GameScene.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/WeaponType.h"
#include "game/shell/MainScene.h"
#include "game/shops/SureDialog.h"
#include "support/GameTest.h"
#include "support/GuideRingRule.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

// "这是拥有的号角数量哦~" as shown.
const std::string kHornHint =
    "\xe8\xbf\x99\xe6\x98\xaf\xe6\x8b\xa5\xe6\x9c\x89\xe7\x9a\x84\xe5\x8f\xb7\xe8\xa7\x92\xe6"
    "\x95\xb0\xe9\x87\x8f\xe5\x93\xa6~";

// The summoning horn costs 5 diamonds in the game's table.
constexpr int kSummon = ItemId::kHornSummon;
// The case tables spell the prices out: 5 diamonds, or 5 * 400 = 2000 gold. The last test compares
// this constant with the data table, so a changed table shows up there.
constexpr int kSummonDiamonds = 5;
// The most horns of a kind the profile can hold.
constexpr int kMostHorns = std::numeric_limits<int>::max();

class HornTest : public GameTest {
protected:
    // Uses EXPECT because a gtest ASSERT cannot return from a function with a result. Null can
    // therefore come back, and callers assert on it before using the shop.
    Horn* open() {
        runScene(Horn::createScene());
        Horn* shop = runningScreen<Horn>();
        EXPECT_NE(shop, nullptr);
        return shop;
    }

    static ng::Widget* find(ng::Node* parent, const char* name) {
        return ng::Helper::seekWidgetByName(parent, name);
    }
    // The cast gives null both for a missing widget and for one of another type, so a comparison
    // then fails with readable text instead of crashing.
    static std::string textOf(ng::Widget* label) {
        auto* bitmap = dynamic_cast<ng::TextBMFont*>(label);
        return bitmap == nullptr ? "<no label>" : bitmap->getString();
    }
    // What the buy button of `kind` asks: "gold 2000" or "diamond 5".
    static std::string priceShown(Horn* shop, int kind) {
        ng::Widget* button = find(shop->page(kind), "Button_buy");
        bool gold = find(button, "coin")->isVisible();
        // Exactly one of the two currency icons may be visible; both or neither fails here.
        EXPECT_NE(gold, find(button, "diamond")->isVisible());
        return std::string(gold ? "gold " : "diamond ") + textOf(find(button, "value"));
    }

    // A failed ASSERT leaves only this function, not the calling test. The frame after the tap
    // lets the screen react before the caller checks anything.
    void press(ng::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tap(centreOnScreen(*widget));
        runFrames(1);
    }
    void buy(Horn* shop, int kind) { press(find(shop->page(kind), "Button_buy")); }

    // Looks through the direct children of the shop only, and gives null when no dialog is open.
    SureDialog* openDialog(Horn* shop) const {
        for (ng::Node* child : shop->getChildren()) {
            if (auto* dialog = dynamic_cast<SureDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Bound while the fixture is constructed, before SetUp runs, and shared by all steps of a
    // test.
    PlayerProfile& game = *PlayerProfile::getInstance();
};

TEST_F(HornTest, AHornCostsItsDiamondsOrFourHundredGoldForEachWhenOfferedForGold) {
    struct Case {
        const char* what;
        int held;
        bool goldFlag;
        int gold;
        int diamond;
        const char* shown;
        int goldAfter;
        int diamondAfter;
        int owned;
    };
    // Each row gives the holdings before the tap, the price shown, and the holdings after it. In
    // the "gold" row 2500 - 2000 leaves 500 and the diamonds stay at 7; with 4 diamonds against a
    // price of 5 nothing changes.
    const Case cases[] = {
        {"diamonds", 0, false, 3000, 7, "diamond 5", 3000, 2, 1},
        {"diamonds short", 0, false, 3000, 4, "diamond 5", 3000, 4, 0},
        {"gold", 0, true, 2500, 7, "gold 2000", 500, 7, 1},
        {"gold, exactly", 0, true, 2000, 0, "gold 2000", 0, 0, 1},
        // A count that cannot grow takes no payment.
        {"full, diamonds", kMostHorns, false, 3000, 7, "diamond 5", 3000, 7, kMostHorns},
        {"full, gold", kMostHorns, true, 2500, 7, "gold 2000", 2500, 7, kMostHorns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.setHornNumber(kSummon, c.held);
        ShopStock::getInstance()->setOnSale(kSummon, c.goldFlag);
        game.setUserGold(c.gold);
        game.setUserDiamond(c.diamond);
        Horn* shop = open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(priceShown(shop, kSummon), c.shown);
        buy(shop, kSummon);
        // No row is short of gold while the price is in gold, and being short of diamonds opens no
        // dialog either.
        EXPECT_EQ(openDialog(shop), nullptr);
        EXPECT_EQ(game.getUserGold(), c.goldAfter);
        EXPECT_EQ(game.getUserDiamond(), c.diamondAfter);
        EXPECT_EQ(game.getHornNumber(kSummon), c.owned);
        EXPECT_EQ(textOf(find(shop->page(kSummon), "hornNumber")), std::to_string(c.owned));
        EXPECT_EQ(textOf(find(find(shop->getRoot(), "gold"), "label_gold")),
                  std::to_string(c.goldAfter));
        EXPECT_EQ(textOf(find(find(shop->getRoot(), "diamond"), "label_diamond")),
                  std::to_string(c.diamondAfter));
        // An unchanged count marks a refused purchase, and the price flag must then stay as set.
        // After a successful one the flag is drawn anew, so its value is not checked.
        if (c.owned == c.held) {
            EXPECT_EQ(ShopStock::getInstance()->isOnSale(kSummon), c.goldFlag)
                << "no purchase, no new draw";
        }
    }
}

TEST_F(HornTest, GoldShortOffersTheShortfallInDiamondsAndBuysOnlyOnOk) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "ok" : "close");
        game.setHornNumber(kSummon, 2);
        ShopStock::getInstance()->setOnSale(kSummon, true);
        game.setUserGold(1500);
        game.setUserDiamond(4);
        Horn* shop = open();
        ASSERT_NE(shop, nullptr);
        buy(shop, kSummon);
        SureDialog* dialog = openDialog(shop);
        ASSERT_NE(dialog, nullptr);
        // The price is 2000 and the purse holds 1500. The missing 500 at 400 gold a diamond is
        // 1.25, which rounds up to 2.
        EXPECT_EQ(dialog->getValue(), 2) << "500 gold short: two diamonds";
        press(find(dialog->getPanel(), accept ? "ok" : "close"));
        // On ok all 1500 gold goes and the 2 diamonds cover the rest, leaving 0 gold and 4 - 2 = 2
        // diamonds. Closing the dialog changes neither balance.
        EXPECT_EQ(game.getUserGold(), accept ? 0 : 1500);
        EXPECT_EQ(game.getUserDiamond(), accept ? 2 : 4);
        EXPECT_EQ(game.getHornNumber(kSummon), accept ? 3 : 2);
        EXPECT_EQ(textOf(find(shop->page(kSummon), "hornNumber")), accept ? "3" : "2");
        // Only the closed dialog leaves a predictable flag, since a purchase redraws it.
        if (!accept) {
            EXPECT_TRUE(ShopStock::getInstance()->isOnSale(kSummon));
        }
    }
}

TEST_F(HornTest, APurchaseRedrawsOnlyItsOwnKindsPriceThirtyPercentOfTheTimeInGold) {
    // A fixed seed keeps the share of gold prices the same from run to run.
    ng::RandomSource::getInstance().seed(42);
    const std::map<int, bool> others = {{101, true}, {102, false}, {104, true}, {105, false}};
    for (const auto& [kind, flag] : others) {
        ShopStock::getInstance()->setOnSale(kind, flag);
    }
    game.setUserDiamond(100000);
    Horn* shop = open();
    ASSERT_NE(shop, nullptr);
    std::map<int, std::string> before;
    for (const auto& entry : others) {
        before[entry.first] = priceShown(shop, entry.first);
    }
    constexpr int kBuys = 250;
    int inGold = 0;
    for (int i = 0; i < kBuys; ++i) {
        // Back to the diamond price before each purchase, so the flag read afterwards is the
        // result of this purchase's draw and not left over from an earlier round.
        ShopStock::getInstance()->setOnSale(ItemId::kHornIce, false);
        buy(shop, ItemId::kHornIce);
        bool gold = ShopStock::getInstance()->isOnSale(ItemId::kHornIce);
        inGold += gold ? 1 : 0;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix: the currency shown must agree with the stored flag, whatever the amount.
        ASSERT_EQ(priceShown(shop, ItemId::kHornIce).rfind(gold ? "gold " : "diamond ", 0), 0u);
    }
    // Proves that every press bought a horn, so kBuys is the right divisor for the share below.
    EXPECT_EQ(game.getHornNumber(ItemId::kHornIce), kBuys);
    // Accepts roughly 50 to 100 gold prices out of 250. One standard deviation is about 0.03, so
    // the margin is a little over three of them.
    EXPECT_NEAR(inGold / double{kBuys}, 0.30, 0.1);
    for (const auto& [kind, flag] : others) {
        EXPECT_EQ(ShopStock::getInstance()->isOnSale(kind), flag) << kind;
        EXPECT_EQ(priceShown(shop, kind), before[kind]) << kind;
        EXPECT_EQ(game.getHornNumber(kind), 0);
    }
}

TEST_F(HornTest, AHornBoughtHereJoinsTheNextBattlesHornRow) {
    game.setUserGameLevel(5);
    game.setUserDiamond(20);
    game.setUserGold(10000);  // the second may be priced in gold
    Horn* shop = open();
    ASSERT_NE(shop, nullptr);
    buy(shop, ItemId::kHornIce);
    buy(shop, ItemId::kHornIce);
    ASSERT_EQ(game.getHornNumber(ItemId::kHornIce), 2);

    runScene(GameScene::createScene(1));
    GameScene* battle = runningScreen<GameScene>();
    ASSERT_NE(battle, nullptr);
    for (int kind = ItemId::kFirstHorn; kind <= ItemId::kLastHorn; ++kind) {
        SCOPED_TRACE(kind);
        // The battle's horn arrays start at zero, so the first horn kind maps to index 0.
        std::size_t i = static_cast<std::size_t>(kind - ItemId::kFirstHorn);
        bool bought = kind == ItemId::kHornIce;
        EXPECT_EQ(battle->getState().hornCounts[i], bought ? 2 : 0);
        // A kind with no horns has a null icon, not merely a count of 0.
        EXPECT_EQ(battle->getState().hornIcons[i] != nullptr, bought);
    }
}

TEST_F(HornTest, TheGuidedVisitCirclesTheFirstHornsCounterOnly) {
    game.setNeedLead(true);
    Horn* shop = open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(game.isNeedLead()) << "cleared on entering";
    EXPECT_TRUE(game.isGotoShop(Horn::kHintPlace));
    for (int kind = ItemId::kFirstHorn; kind <= ItemId::kLastHorn; ++kind) {
        SCOPED_TRACE(kind);
        ng::Widget* counter = find(shop->page(kind), "hornNumber");
        ASSERT_NE(counter, nullptr);
        // The guide ring is added as a child of the counter, so the child count tells whether a
        // counter is circled.
        ASSERT_EQ(counter->getChildrenCount(), kind == kSummon ? 1u : 0u);
        if (kind == kSummon) {
            ng::Node* ring = counter->getChildren().front();
            ng::Size size = counter->getContentSize();
            // The position is relative to the counter, so half its size is its centre.
            EXPECT_EQ(ring->getPosition(), ng::Vec2(size.width / 2, size.height / 2));
            expectGuideRingRule(*ring, *counter, [this] { runFrames(1); });
            // The hint stands on the page between the count and the description, over neither.
            ng::Label* hint = nullptr;
            // The hint is found by its exact text among the page's direct children.
            for (ng::Node* node : shop->page(kind)->getChildren()) {
                auto* label = dynamic_cast<ng::Label*>(node);
                hint = label != nullptr && label->getString() == kHornHint ? label : hint;
            }
            ASSERT_NE(hint, nullptr);
            ng::Rect box = hint->getBoundingBox();
            for (const char* name : {"hornNumber", "owned", "skill_des"}) {
                EXPECT_FALSE(box.intersectsRect(find(shop->page(kind), name)->getBoundingBox()))
                    << name;
            }
        }
    }
    // The first visit used up the guide flag, so a second one must show no ring.
    Horn* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(find(again->page(kSummon), "hornNumber")->getChildrenCount(), 0u);
}

TEST_F(HornTest, EveryPageShowsItsHornAndTheReturnButtonLeadsHome) {
    game.setHornNumber(ItemId::kHornLight, 6);
    Horn* shop = open();
    ASSERT_NE(shop, nullptr);
    for (int kind = ItemId::kFirstHorn; kind <= ItemId::kLastHorn; ++kind) {
        SCOPED_TRACE(kind);
        WeaponMessage record = DataTables::getInstance()->getWeapon(kind, 1);
        // This test puts no horn on sale for gold, so each page must show the diamond price from
        // the level 1 record.
        EXPECT_EQ(priceShown(shop, kind), "diamond " + std::to_string(record.diamondCost));
        EXPECT_EQ(textOf(find(shop->page(kind), "hornNumber")),
                  kind == ItemId::kHornLight ? "6" : "0");
        EXPECT_FALSE(textOf(find(find(shop->page(kind), "Image_lvl_name"), "name")).empty());
    }
    EXPECT_EQ(DataTables::getInstance()->getWeapon(kSummon, 1).diamondCost, kSummonDiamonds);
    press(find(shop->getRoot(), "return"));
    // One frame more than press() runs, before the running scene is read.
    runFrames(1);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
}

}  // namespace

}  // namespace nestguard
