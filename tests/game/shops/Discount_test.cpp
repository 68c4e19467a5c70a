/*
 * Plays the chest and shop screen through simulated taps and checks the profile, the stored stock
 * and the cards on the shelf against each other. A test prepares the profile and ShopStock first,
 * then open() reseeds the random source and builds the screen, so random products can be worked
 * out beforehand from the same seed. What a tap gave is found by comparing two Holdings taken
 * around it. Time is a fixed clock that tests move by hand, because the hour decides whether the
 * shelf restocks on entering. Profile, stock, clock and random source are shared singletons, so
 * cases in a loop switch to a settings file of their own.
 */
#include "game/shops/Discount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SilentBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/Label.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/WeaponParts.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/ProductDraw.h"
#include "game/shops/SureDialog.h"
#include "support/GameTest.h"
#include "support/GuideRingRule.h"
#include "support/RunningScreen.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// Expected draws and the screen's own draws must start from this same seed. The value itself
// carries no expectation: tests of random products compute theirs with ProductDraw.
constexpr long kSeed = 4711;
// Long enough for an opened chest to turn over, show its product and turn back.
constexpr int kTurnFrames = 90;

// The message for one shotgun part, which is a part of weapon 1.
const std::string kShotgunPartMessage = "恭喜你获得：1个霰弹枪零件！";
// The second line, shown when a part is of no use to the player: it says that the part was turned
// into 2000 gold.
const std::string kPartAsGoldMessage =
    "由于您已获得该武器或者碎片足够合成该武器，为您将碎片转换为2000金币";

// What the player holds of everything a chest or the shelf can give.
struct Holdings {
    int gold = 0;
    int diamond = 0;
    std::array<int, 5> horns{};  // 101..105
    std::array<int, 4> parts{};  // weapons 1..4

    // Copies the values out, so a snapshot stays as it was while the profile changes. Horn 103
    // lands at index 2 and the parts of weapon 4 at index 3.
    static Holdings now() {
        PlayerProfile* game = PlayerProfile::getInstance();
        Holdings held;
        held.gold = game->getUserGold();
        held.diamond = game->getUserDiamond();
        for (int i = 0; i < 5; ++i) {
            held.horns[static_cast<std::size_t>(i)] = game->getHornNumber(101 + i);
        }
        for (int i = 0; i < 4; ++i) {
            held.parts[static_cast<std::size_t>(i)] =
                WeaponParts::getInstance()->getWeaponParts(1 + i);
        }
        return held;
    }
};

// The one product code that turns `before` into `after` once `goldPaid` and `diamondsPaid`
// are taken; 0 when the change is no single product.
int productGiven(const Holdings& before, const Holdings& after, int goldPaid, int diamondsPaid) {
    // Adding the price back leaves only what the product itself brought. With 2000 gold before,
    // 2000 paid and 2000 after, the difference is 2000, which is product 1004.
    int gold = after.gold - before.gold + goldPaid;
    int diamond = after.diamond - before.diamond + diamondsPaid;
    std::vector<int> given;
    for (int i = 0; i < 5; ++i) {
        int more =
            after.horns[static_cast<std::size_t>(i)] - before.horns[static_cast<std::size_t>(i)];
        // One entry goes in per item gained, so two horns of a kind count as two products. A loss
        // is held at 0, since a negative number turned into std::size_t would ask for a huge
        // insert.
        given.insert(given.end(), static_cast<std::size_t>(std::max(more, 0)), 101 + i);
    }
    for (int i = 0; i < 4; ++i) {
        int more =
            after.parts[static_cast<std::size_t>(i)] - before.parts[static_cast<std::size_t>(i)];
        given.insert(given.end(), static_cast<std::size_t>(std::max(more, 0)), 1 + i);
    }
    const std::array<std::pair<int, int>, 3> diamonds = {{{5, 1001}, {10, 1002}, {20, 1003}}};
    const std::array<std::pair<int, int>, 3> golds = {{{2000, 1004}, {4000, 1005}, {8000, 1006}}};
    for (auto [amount, code] : diamonds) {
        // A matched amount is set to 0, so anything left over at the end is a change that no
        // product explains. Once it is 0 it cannot match a later entry either.
        if (diamond == amount) {
            given.push_back(code);
            diamond = 0;
        }
    }
    for (auto [amount, code] : golds) {
        if (gold == amount) {
            given.push_back(code);
            gold = 0;
        }
    }
    // Demands one product and no remainder. A horn together with 7 unexplained gold gives 0, and
    // so does no change at all, so a 0 alone does not prove that nothing was given.
    return given.size() == 1 && gold == 0 && diamond == 0 ? given[0] : 0;
}

// The fixture has a host, a clock standing at 10:00 and a seeded random source ready before a test
// body runs. Its helpers look widgets up by name anew on every call, so they can be used after the
// shelf has been rebuilt.
class DiscountTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ng::DesktopHost::install((scratch() / "device-id").string(), nullptr);
        at("2026-12-25 10:00:00");
        ng::RandomSource::getInstance().seed(kSeed);
    }

    // The clock is shared by the whole program, so it goes back to real time here; otherwise later
    // tests would start in the frozen hour.
    void TearDown() override {
        ng::HostBridge::clear();
        clock().setReal();
        GameTest::TearDown();
    }

    static ng::Clock& clock() { return ng::Clock::getInstance(); }
    // The parsed time is dereferenced without a check, so the text has to be a valid date and time
    // written as in SetUp().
    static void at(const char* localTime) { clock().setFixed(*ng::Clock::parseLocal(localTime)); }

    // Each screen starts on the sequence of a run seeded with kSeed.
    Discount* open(DiscountType mode) {
        // The seed is set before the scene exists, so draws made while the screen is being built
        // also come from the start of the sequence.
        ng::RandomSource::getInstance().seed(kSeed);
        runScene(Discount::createScene(mode));
        Discount* screen = runningScreen<Discount>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static ng::Widget* named(const Discount* screen, const std::string& name) {
        return ng::Helper::seekWidgetByName(screen->getRoot(), name);
    }
    static ng::Widget* inCard(const Discount* screen, int slot, const char* name) {
        return ng::Helper::seekWidgetByName(screen->getCard(slot), name);
    }
    // A card counts as covered only when its sold-out widget exists, is visible and is enabled; a
    // mark that is merely drawn is not enough.
    static bool overlaid(const Discount* screen, int slot) {
        ng::Widget* soldOut = inCard(screen, slot, "Button_soldout");
        return soldOut != nullptr && soldOut->isVisible() && soldOut->isEnabled();
    }
    // The shelf holds more than cards, such as message labels, so its children are filtered by
    // type. Their order is kept, which lets a test take the last one as the card just added.
    static std::vector<ng::Widget*> cardsOnShelf(const Discount* screen) {
        std::vector<ng::Widget*> cards;
        for (ng::Node* node : screen->getShelf()->getChildren()) {
            if (auto* card = dynamic_cast<ng::Widget*>(node)) {
                cards.push_back(card);
            }
        }
        return cards;
    }
    // An absent price comes back as an empty text, which matches no expected price, so the
    // comparison fails instead of the test crashing.
    static std::string shownPrice(const Discount* screen, int slot) {
        auto* value = dynamic_cast<ng::TextBMFont*>(inCard(screen, slot, "value"));
        return value == nullptr ? "" : value->getString();
    }

    // Frames are left to the caller, because several tests check what has changed directly after
    // the tap and before the chest turns.
    void tapCard(const Discount* screen, int slot) {
        ng::Widget* card = screen->getCard(slot);
        ASSERT_NE(card, nullptr) << "slot " << slot;
        tap(centreOnScreen(*card));
    }
    void tapNamed(const Discount* screen, const std::string& name) {
        ng::Widget* widget = named(screen, name);
        ASSERT_NE(widget, nullptr) << name;
        tap(centreOnScreen(*widget));
    }

    // The dialog is a child of the screen itself and not of its root widget, so a search by name
    // from the root is not used. Null means that no dialog is open.
    SureDialog* dialogOn(const Discount* screen) const {
        for (ng::Node* node : screen->getChildren()) {
            if (auto* dialog = dynamic_cast<SureDialog*>(node)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Takes a position in the log of the whole test. If events("label") held 3 entries before a
    // tap and holds 5 now, labelsSince(3) returns the two new texts; 0 returns them all.
    std::vector<std::string> labelsSince(std::size_t first) const {
        std::vector<std::string> texts;
        std::vector<nlohmann::json> shown = events("label");
        for (std::size_t i = first; i < shown.size(); ++i) {
            texts.push_back(shown[i].value("text", ""));
        }
        return texts;
    }

    // A shelf that keeps its stock at 10 o'clock: visited before, last restocked at 10.
    void stockedShelf() {
        // Both values are needed to keep the shelf as a test writes it: the clock stands at 10:00
        // too, so opening the shop falls in the same period and does not replace the goods.
        ShopStock::getInstance()->notFirstInDiscountShop();
        ShopStock::getInstance()->setLastShopRefreshHour(10);
    }

    // Opens a chest of slot `slot` and waits for it to turn back; the product it gave.
    int openChest(const Discount* screen, int slot) {
        Holdings before = Holdings::now();
        tapCard(screen, slot);
        // The wait is part of opening a chest: while it is still turning, another tap on it does
        // nothing, and the next call would find no product.
        runFrames(kTurnFrames);
        // The price has to be handed over for the right currency: slot 1 takes 2000 gold, slot 8,
        // the only other chest, takes 5 diamonds.
        return slot == 1 ? productGiven(before, Holdings::now(), 2000, 0)
                         : productGiven(before, Holdings::now(), 0, 5);
    }

    PlayerProfile& game = *PlayerProfile::getInstance();
};

TEST_F(DiscountTest, ChestModeShowsTheTwoChestsAndTheButtonsForSeveral) {
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(named(screen, "Image_titleChest")->isVisible());
    for (const char* hidden : {"Image_titleShop", "title", "refresh", "Label_112", "Label_112_0"}) {
        EXPECT_FALSE(named(screen, hidden)->isVisible()) << hidden;
    }
    // Hiding the button is not enough; it has to be disabled as well.
    EXPECT_FALSE(named(screen, "refresh")->isEnabled());
    EXPECT_FALSE(named(screen, "bg")->isVisible());
    for (const char* shown : {"Button_five", "Button_ten", "bg2"}) {
        EXPECT_TRUE(named(screen, shown)->isVisible() && named(screen, shown)->isEnabled())
            << shown;
    }
    // Two children means the two chests and nothing besides, so no guide ring or blocker either.
    ASSERT_EQ(screen->getShelf()->getChildren().size(), 2u);
    struct Chest {
        int slot;
        const char* currency;
        const char* price;
    };
    for (const Chest& chest : {Chest{1, "Image_gold", "2000"}, Chest{8, "Image_diamond", "5"}}) {
        SCOPED_TRACE("slot " + std::to_string(chest.slot));
        ng::Widget* card = screen->getCard(chest.slot);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTag(), 10000 + chest.slot);
        // The places are read from the "bg" panel although chest mode hides it: the chest of slot
        // 8 stands where the hidden panel has Button_bg8.
        ng::Widget* place = ng::Helper::seekWidgetByName(named(screen, "bg"),
                                                         "Button_bg" + std::to_string(chest.slot));
        EXPECT_THAT(card->getPosition(), Vec2Near(place->getPosition()));
        EXPECT_TRUE(inCard(screen, chest.slot, chest.currency)->isVisible());
        EXPECT_EQ(shownPrice(screen, chest.slot), chest.price);
        EXPECT_FALSE(overlaid(screen, chest.slot));
    }
    EXPECT_FALSE(inCard(screen, 1, "Image_diamond")->isVisible());
    EXPECT_FALSE(inCard(screen, 8, "Image_gold")->isVisible());
    // Opening chest mode leaves these codes in the stock for the two chest slots. Being negative,
    // they cannot be mistaken for a part, a horn or a currency product.
    EXPECT_EQ(ShopStock::getInstance()->getDiscountType(1), -2);
    EXPECT_EQ(ShopStock::getInstance()->getDiscountType(8), -3);
}

TEST_F(DiscountTest, TheBalancesFollowTheProfileEveryFrame) {
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    // The balances change after the screen was built, so the labels can only be right if a running
    // frame reads the profile again.
    game.setUserGold(1234);
    game.setUserDiamond(56);
    runFrames(1);
    // The label is searched for inside its own bar. A widget that is absent or of another type
    // gives an empty text and fails the comparison.
    auto label = [screen](const char* bar, const char* name) {
        auto* text =
            dynamic_cast<ng::TextBMFont*>(ng::Helper::seekWidgetByName(named(screen, bar), name));
        return text == nullptr ? "" : text->getString();
    };
    EXPECT_EQ(label("gold", "label_gold"), "1234");
    EXPECT_EQ(label("diamond", "label_diamond"), "56");
}

TEST_F(DiscountTest, ShopModeShowsTheStoredGoodsWithTheirPricesAndSoldOutMarks) {
    stockedShelf();
    // Both arrays start at slot 2, so slot 4 has horn 102 at "0 3". The leading 1 or 0 tells gold
    // from diamonds and the rest, from the third character on, is the amount.
    const int codes[] = {1, 101, 102, 2, 103, 105};
    const char* prices[] = {"1 2000", "0 5", "0 3", "1 1000", "1 2400", "0 2"};
    for (int slot = 2; slot <= 7; ++slot) {
        ShopStock::getInstance()->setDiscount(slot, codes[slot - 2]);
        std::string price = prices[slot - 2];
        ShopStock::getInstance()->setDiscountPrice(slot, price[0] == '1',
                                                   std::stoi(price.substr(2)));
        // Slots 4 and 7 are sold out. Only these two may show the overlay further down.
        ShopStock::getInstance()->setIsSoldOut(slot, slot == 4 || slot == 7);
    }
    Discount* screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(named(screen, "Image_titleChest")->isVisible());
    EXPECT_TRUE(named(screen, "Image_titleShop")->isVisible());
    EXPECT_TRUE(named(screen, "title")->isVisible());
    EXPECT_TRUE(named(screen, "refresh")->isVisible() && named(screen, "refresh")->isEnabled());
    for (const char* hidden : {"Button_five", "Button_ten"}) {
        EXPECT_FALSE(named(screen, hidden)->isVisible() || named(screen, hidden)->isEnabled());
    }
    // Six cards for slots 2 to 7; a second set, or a guide ring, would raise the count.
    ASSERT_EQ(screen->getShelf()->getChildren().size(), 6u);
    for (int slot = 2; slot <= 7; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        bool gold = prices[slot - 2][0] == '1';
        EXPECT_EQ(inCard(screen, slot, "Image_gold")->isVisible(), gold);
        EXPECT_EQ(inCard(screen, slot, "Image_diamond")->isVisible(), !gold);
        EXPECT_EQ(shownPrice(screen, slot), std::string(prices[slot - 2]).substr(2));
        EXPECT_EQ(overlaid(screen, slot), slot == 4 || slot == 7);
    }
    // Every card is named, and the goods put on sale at half their price say so.
    const char* names[] = {"霰弹枪零件", "召唤号角", "火焰号角",
                           "机关枪零件", "冰霜号角", "光明号角"};
    for (int slot = 2; slot <= 7; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        auto* name = dynamic_cast<ng::Text*>(inCard(screen, slot, "name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), names[slot - 2]);
        EXPECT_TRUE(name->isVisible());
        // Only code, price and sold-out state were stored, so the mark has to follow from code and
        // price. Slot 5 is on offer without being sold out, which keeps the two marks apart.
        EXPECT_EQ(inCard(screen, slot, "discount")->isVisible(),
                  slot == 4 || slot == 5 || slot == 7);
    }
    // The card of a horn shows the horn's picture, that of a part the parts picture.
    EXPECT_NE(inCard(screen, 3, "product"), nullptr);
    EXPECT_NE(inCard(screen, 2, "weapon"), nullptr);
    EXPECT_EQ(inCard(screen, 3, "weapon"), nullptr);
}

TEST_F(DiscountTest, TheFirstElevenChestsOfEachKindGiveTheirFixedProducts) {
    // The money is exactly 11 prices of each kind, 22000 gold and 55 diamonds. Both balances can
    // end at 0 only if no chest pays out currency.
    game.setUserGold(11 * 2000);
    game.setUserDiamond(11 * 5);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    std::vector<int> gold;
    std::vector<int> diamond;
    for (int i = 0; i < 11; ++i) {
        // Gold and diamond chests are opened in turn, so the two lists come out right only if each
        // kind keeps its own count.
        gold.push_back(openChest(screen, 1));
        diamond.push_back(openChest(screen, 8));
    }
    // Weapon 1 receives 5 parts from the gold chests and 6 from the diamond chests. These 11 stay
    // below the 20 at which a further part would be turned into gold and be read as product 1004.
    EXPECT_EQ(gold, (std::vector<int>{101, 1, 105, 1, 101, 1, 105, 1, 1, 105, 101}));
    EXPECT_EQ(diamond, (std::vector<int>{1, 1, 101, 1, 2, 1, 1, 1, 2, 105, 2}));
    EXPECT_EQ(game.getGoldChestNumber(), 11);
    EXPECT_EQ(game.getDiamondChestNumber(), 11);
    EXPECT_EQ(game.getUserGold(), 0);
    EXPECT_EQ(game.getUserDiamond(), 0);
}

TEST_F(DiscountTest, FromTheTwelfthOnAChestFollowsTheWeightedDraw) {
    constexpr int kChests = 12;
    // The screen draws once per chest.
    ng::RandomSource::getInstance().seed(kSeed);
    std::vector<int> expected;
    for (int i = 0; i < kChests; ++i) {
        // The expected products are drawn before the screen exists. open() seeds again, so the
        // screen's first chest repeats the first of these draws.
        expected.push_back(ProductDraw::randMysteryProduct(true));
    }
    // A count of 11 puts the fixed products behind the player, so the very next chest is the
    // twelfth and is drawn by weight.
    game.setGoldChestNumber(11);
    game.setUserGold(kChests * 2000);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    std::vector<int> given;
    for (int i = 0; i < kChests; ++i) {
        given.push_back(openChest(screen, 1));
    }
    EXPECT_EQ(given, expected);
    // Drawn chests are counted on like the fixed ones, here from 11 to 23.
    EXPECT_EQ(game.getGoldChestNumber(), 11 + kChests);
}

TEST_F(DiscountTest, AnOpenedChestTurnsOverShowsItsProductAndIsDimUntilItIsBack) {
    // Enough for two chests at 2000: one opened at the start and one after the first has turned
    // back. The tap in between could be paid for, so only the turning can be what stops it.
    game.setUserGold(4000);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    ng::Widget* chest = screen->getCard(1);
    tapCard(screen, 1);
    // The profile changes with the tap itself, before any frame of the turn has run.
    EXPECT_EQ(game.getHornNumber(101), 1) << "the first gold chest's horn is given at once";
    EXPECT_EQ(labelsSince(0), std::vector<std::string>{}) << "the message waits for the turn";
    EXPECT_FALSE(chest->isBright());
    // Far enough into the turn for the product card and the message to be there, and well short of
    // the 90 frames after which the chest is back.
    runFrames(15);
    ASSERT_EQ(cardsOnShelf(screen).size(), 3u) << "the product card stands there";
    ng::Widget* product = cardsOnShelf(screen).back();
    ASSERT_NE(product, nullptr);
    EXPECT_THAT(product->getPosition(), Vec2Near(chest->getPosition()));
    EXPECT_NE(ng::Helper::seekWidgetByName(product, "product"), nullptr);
    // The product card is made like a shelf card, but as something already won it shows neither
    // currency, price nor overlay.
    for (const char* hidden : {"Image_gold", "Image_diamond", "value", "Button_soldout"}) {
        EXPECT_FALSE(ng::Helper::seekWidgetByName(product, hidden)->isVisible()) << hidden;
    }
    EXPECT_EQ(labelsSince(0), std::vector<std::string>{"恭喜你获得：1个召唤号角！"});

    tapCard(screen, 1);
    EXPECT_EQ(game.getUserGold(), 2000) << "a turning chest takes no money";
    runFrames(kTurnFrames);
    EXPECT_TRUE(chest->isBright());
    // The turn changes the chest's scale, so it has to end on the regular card scale exactly; a
    // remainder would stay on the chest for good.
    EXPECT_FLOAT_EQ(chest->getScaleX(), screen->getProductScale());
    EXPECT_EQ(cardsOnShelf(screen).size(), 2u) << "the product card is gone";
    tapCard(screen, 1);
    EXPECT_EQ(game.getUserGold(), 0);
    EXPECT_EQ(game.getGoldChestNumber(), 2);
}

TEST_F(DiscountTest, AChestTheGoldFallsShortForAsksForDiamondsFirst) {
    game.setUserGold(1500);
    game.setUserDiamond(3);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    tapCard(screen, 1);
    SureDialog* dialog = dialogOn(screen);
    ASSERT_NE(dialog, nullptr);
    // The chest costs 2000, so 500 gold are lacking and 2 diamonds are asked. Together with the 25
    // asked for 10000 gold in a later test, this fits 400 gold to a diamond, rounded up.
    EXPECT_EQ(dialog->getValue(), 2);
    EXPECT_EQ(game.getHornNumber(101), 0);
    tap(centreOnScreen(*ng::Helper::seekWidgetByName(dialog->getPanel(), "ok")));
    // Confirming takes the 1500 gold that are there and 2 of the 3 diamonds, and opens the chest
    // in the same step without a second tap.
    EXPECT_EQ(game.getUserGold(), 0);
    EXPECT_EQ(game.getUserDiamond(), 1);
    EXPECT_EQ(game.getHornNumber(101), 1);
    EXPECT_EQ(game.getGoldChestNumber(), 1);
}

TEST_F(DiscountTest, FiveGoldOrTenDiamondChestsAtOnceFollowTheWeightsAndKeepTheCounts) {
    struct Case {
        const char* button;
        bool isGold;
        int count;
        int gold;
        int diamond;
    };
    for (const Case& c :
         {Case{"Button_five", true, 5, 10000, 0}, Case{"Button_ten", false, 10, 0, 50}}) {
        SCOPED_TRACE(c.button);
        ng::SettingsStore::getInstance()->setFilePath((scratch() / c.button).string());
        // The same draws are made here first and again by the screen, after open() has gone back
        // to the seed. The order of draws has to be the same on both sides.
        ng::RandomSource::getInstance().seed(kSeed);
        Holdings expected{};
        for (int i = 0; i < c.count; ++i) {
            int code = ProductDraw::randMysteryProduct(c.isGold);
            if (code >= 101 && code <= 105) {
                ++expected.horns[static_cast<std::size_t>(code - 101)];
            } else if (code >= 1 && code <= 4) {
                ++expected.parts[static_cast<std::size_t>(code - 1)];
            } else {
                // The amounts are in the order of the codes 1001 to 1006. Code 1004 gives index 3,
                // so 2000 is added, and being above 1003 it goes to the gold.
                const std::array<int, 6> amounts = {5, 10, 20, 2000, 4000, 8000};
                (code <= 1003 ? expected.diamond : expected.gold) +=
                    amounts[static_cast<std::size_t>(code - 1001)];
            }
        }
        // The balance is exactly the price, so whatever gold or diamonds remain afterwards came
        // out of the chests and can be compared with the expected amounts directly.
        game.setUserGold(c.gold);
        game.setUserDiamond(c.diamond);
        Holdings before = Holdings::now();
        // At a count of 3 a single chest would still give a fixed product. Opening several at once
        // has to pass over that list and leave both counts at 3.
        game.setGoldChestNumber(3);
        game.setDiamondChestNumber(3);
        Discount* screen = open(DiscountType::ChestMode);
        ASSERT_NE(screen, nullptr);
        std::size_t labels = events("label").size();
        audio().clearPlayed();
        // The touch is sent in two halves, so the sound can be checked before the finger lifts.
        // The chests are opened by the release.
        touch(ng::TouchPhase::Began, centreOnScreen(*named(screen, c.button)));
        EXPECT_EQ(audio().timesPlayed("Button30.ogg"), 1) << "the click comes as the finger lands";
        touch(ng::TouchPhase::Ended, centreOnScreen(*named(screen, c.button)));

        Holdings after = Holdings::now();
        EXPECT_EQ(after.gold, expected.gold);
        EXPECT_EQ(after.diamond, expected.diamond);
        EXPECT_EQ(after.horns, expected.horns);
        for (std::size_t w = 0; w < 4; ++w) {
            EXPECT_EQ(after.parts[w] - before.parts[w], expected.parts[w]) << "weapon " << w + 1;
        }
        EXPECT_EQ(game.getGoldChestNumber(), 3);
        EXPECT_EQ(game.getDiamondChestNumber(), 3);
        // One message per chest also means that no part was turned into gold, which would add a
        // second line.
        EXPECT_EQ(labelsSince(labels).size(), static_cast<std::size_t>(c.count));
        // One message per chest, each 50 points below the one before.
        std::vector<float> heights;
        // The messages are children of the shelf in the order of the chests, so the first is the
        // highest. Ten of them reach 450 points down from the first to the last.
        for (ng::Node* node : screen->getShelf()->getChildren()) {
            if (dynamic_cast<ng::Label*>(node) != nullptr) {
                heights.push_back(node->getPositionY());
            }
        }
        ASSERT_EQ(heights.size(), static_cast<std::size_t>(c.count));
        for (std::size_t i = 1; i < heights.size(); ++i) {
            EXPECT_NEAR(heights[i - 1] - heights[i], 50, 0.01) << i;
        }
    }
}

TEST_F(DiscountTest, SeveralChestsTheBalanceCannotCoverGiveNothing) {
    game.setUserGold(0);
    game.setUserDiamond(20);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    Holdings before = Holdings::now();
    tapNamed(screen, "Button_ten");
    // A result of 0 could also mean several products at once, so the horns and the diamonds are
    // compared separately below.
    EXPECT_EQ(productGiven(before, Holdings::now(), 0, 0), 0);
    EXPECT_EQ(Holdings::now().horns, before.horns);
    EXPECT_EQ(game.getUserDiamond(), 20);
    // Ten chests cost 50 diamonds and the player has 20. Unlike a lack of gold, a lack of diamonds
    // brings up no offer.
    EXPECT_EQ(dialogOn(screen), nullptr);
    tapNamed(screen, "Button_five");
    ASSERT_NE(dialogOn(screen), nullptr) << "a gold shortfall is offered in diamonds";
    // Five chests cost 10000 gold and the player has none, so the whole sum is asked in diamonds,
    // 25 of them.
    EXPECT_EQ(dialogOn(screen)->getValue(), 25);
    tap(centreOnScreen(*ng::Helper::seekWidgetByName(dialogOn(screen)->getPanel(), "ok")));
    EXPECT_EQ(game.getUserDiamond(), 20) << "too few diamonds: nothing taken";
    EXPECT_EQ(Holdings::now().horns, before.horns);
}

TEST_F(DiscountTest, APartThePlayerCannotUseIsPaidInGoldWithTwoLines) {
    struct Case {
        const char* what;
        bool owned;
        int parts;
        bool converted;
        bool notice;
    };
    // The limit is 20 parts: the part that brings 19 to 20 is kept and raises the notice, while
    // with 20 in hand the next one is paid in gold. Owning the weapon has the same effect with no
    // parts at all.
    const Case cases[] = {
        {"weapon owned", true, 0, true, false},
        {"parts complete", false, 20, true, false},
        {"the twentieth part", false, 19, false, true},
        {"parts wanted", false, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ng::SettingsStore::getInstance()->setFilePath((scratch() / c.what).string());
        if (c.owned) {
            game.setUserWeaponLevel(1, 1);
        }
        // This comes after the weapon level is set and before the screen opens, so the chest meets
        // exactly this number of parts.
        WeaponParts::getInstance()->setWeaponParts(1, c.parts, nullptr);
        game.setGoldChestNumber(1);  // the second gold chest gives a part of weapon 1
        game.setUserGold(2000);
        Discount* screen = open(DiscountType::ChestMode);
        ASSERT_NE(screen, nullptr);
        std::size_t labels = events("label").size();
        tapCard(screen, 1);
        runFrames(15);
        // The chest takes the 2000 gold. A converted part pays 2000 back, so the balance looks
        // untouched; otherwise it stays at 0.
        EXPECT_EQ(game.getUserGold(), c.converted ? 2000 : 0);
        // The stored number is read straight from the settings: a converted part leaves 20 at 20,
        // a kept one makes 19 into 20.
        EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("weaponParts1", 0),
                  c.converted ? c.parts : c.parts + 1);
        std::vector<std::string> expected = {kShotgunPartMessage};
        if (c.converted) {
            expected.push_back(kPartAsGoldMessage);
        }
        EXPECT_EQ(labelsSince(labels), expected);
        bool noticeShown = false;
        for (ng::Node* node : screen->getRoot()->getChildren()) {
            // The notice is recognised only by its drawing order of 1004 among the root's
            // children, so moving it to another layer has to be repeated here.
            noticeShown = noticeShown || node->getLocalZOrder() == 1004;
        }
        EXPECT_EQ(noticeShown, c.notice);
    }
}

TEST_F(DiscountTest, BoughtGoodsArePaidGivenAndSoldOut) {
    stockedShelf();
    struct Goods {
        int slot;
        int code;
        bool gold;
        int amount;
    };
    // A horn of 5 diamonds halved costs 2 diamonds or 1,000 gold.
    const Goods goods[] = {
        {2, 1, true, 2000}, {3, 101, false, 2}, {4, 101, true, 1000}, {5, 3, false, 5}};
    for (const Goods& g : goods) {
        ShopStock::getInstance()->setDiscount(g.slot, g.code);
        ShopStock::getInstance()->setDiscountPrice(g.slot, g.gold, g.amount);
    }
    // The money covers the four purchases exactly. Gold goes from 3000 to 1000 and then 0,
    // diamonds from 7 to 5 and then 0.
    game.setUserGold(3000);
    game.setUserDiamond(7);
    Discount* screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    for (const Goods& g : goods) {
        SCOPED_TRACE("slot " + std::to_string(g.slot));
        Holdings before = Holdings::now();
        tapCard(screen, g.slot);
        Holdings after = Holdings::now();
        // The price is added back in the currency that was paid, so the code must come out the
        // same for gold and for diamonds: slots 3 and 4 both give horn 101.
        EXPECT_EQ(productGiven(before, after, g.gold ? g.amount : 0, g.gold ? 0 : g.amount),
                  g.code);
        EXPECT_EQ(before.gold - after.gold, g.gold ? g.amount : 0);
        EXPECT_EQ(before.diamond - after.diamond, g.gold ? 0 : g.amount);
        EXPECT_TRUE(ShopStock::getInstance()->isSoldOut(g.slot));
        EXPECT_TRUE(overlaid(screen, g.slot));

        // The second tap meets the overlay. Both balances are compared, because slots are sold in
        // either currency.
        tapCard(screen, g.slot);
        EXPECT_EQ(Holdings::now().gold, after.gold) << "a sold-out card cannot be bought again";
        EXPECT_EQ(Holdings::now().diamond, after.diamond);
    }
    EXPECT_TRUE(game.isGotoShop(12)) << "buying a part completes the shop's guided step";
}

TEST_F(DiscountTest, TheShelfRestocksWhenTheVisitFallsInAnotherPeriodOfTheDay) {
    struct Case {
        const char* first;
        const char* second;
        bool restocks;
        int hourAfter;
    };
    // The periods begin at 0, 9, 12, 18 and 21 o'clock, and most cases step over one of these
    // limits by a minute or less. The last case shows that only the hour counts: a day later,
    // 10:30 is still in the period of 10:00.
    const Case cases[] = {
        {"2026-12-25 08:59:00", "2026-12-25 09:00:00", true, 9},
        {"2026-12-25 09:00:00", "2026-12-25 11:59:00", false, 9},
        {"2026-12-25 11:59:59", "2026-12-25 12:00:00", true, 12},
        {"2026-12-25 12:00:00", "2026-12-25 17:59:00", false, 12},
        {"2026-12-25 17:59:00", "2026-12-25 18:00:00", true, 18},
        {"2026-12-25 20:59:00", "2026-12-25 21:00:00", true, 21},
        {"2026-12-25 23:59:00", "2026-12-26 00:00:00", true, 0},
        {"2026-12-25 10:00:00", "2026-12-26 10:30:00", false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ng::SettingsStore::getInstance()->setFilePath((scratch() / c.second).string());
        game.setUserGameLevel(30);
        at(c.first);
        // The first visit stocks the shelf and stores its hour, which is what the second visit is
        // measured against.
        ASSERT_NE(open(DiscountType::ShopMode), nullptr);
        for (int slot = 2; slot <= 7; ++slot) {
            // Every slot is marked sold out by hand, since a restock shows by clearing these
            // marks. The new goods themselves could happen to equal the old ones.
            ShopStock::getInstance()->setIsSoldOut(slot, true);
        }
        at(c.second);
        Discount* screen = open(DiscountType::ShopMode);
        ASSERT_NE(screen, nullptr);
        for (int slot = 2; slot <= 7; ++slot) {
            EXPECT_EQ(ShopStock::getInstance()->isSoldOut(slot), !c.restocks) << "slot " << slot;
            EXPECT_EQ(overlaid(screen, slot), !c.restocks) << "slot " << slot;
        }
        // The hour changes only with a restock: the visit at 11:59 leaves the 9 of the first
        // visit, while the one at 12:00 stores 12.
        EXPECT_EQ(ShopStock::getInstance()->getLastShopRefreshHour(), c.hourAfter);
    }
}

TEST_F(DiscountTest, APaidRestockPutsSoldOutGoodsBackAndKeepsTheStoredHour) {
    struct Case {
        const char* what;
        int diamonds;
        const char* button;
        bool restocks;
    };
    // The restock costs 10 diamonds. With 12 the player keeps 2, with 9 nothing is taken and the
    // shelf stays sold out, and closing the dialog changes nothing either.
    const Case cases[] = {
        {"ok", 12, "ok", true},
        {"ok, one diamond short", 9, "ok", false},
        {"close", 12, "close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ng::SettingsStore::getInstance()->setFilePath((scratch() / c.what).string());
        game.setUserGameLevel(30);
        at("2026-12-25 10:00:00");
        // This visit fills the shelf at 10:00. The next one, at the same time, has to find the
        // sold-out marks still in place, or the paid restock would prove nothing.
        ASSERT_NE(open(DiscountType::ShopMode), nullptr);
        for (int slot = 2; slot <= 7; ++slot) {
            ShopStock::getInstance()->setIsSoldOut(slot, true);
        }
        Discount* screen = open(DiscountType::ShopMode);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(overlaid(screen, 2)) << "the same period: no restock on entering";
        game.setUserDiamond(c.diamonds);
        runFrames(60);
        tapNamed(screen, "refresh");
        SureDialog* dialog = dialogOn(screen);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getType(), SureType::SureDiamond);
        EXPECT_EQ(dialog->getValue(), 10);
        tap(centreOnScreen(*ng::Helper::seekWidgetByName(dialog->getPanel(), c.button)));
        EXPECT_EQ(dialogOn(screen), nullptr);
        EXPECT_EQ(game.getUserDiamond(), c.restocks ? c.diamonds - 10 : c.diamonds);
        // A restock replaces the old cards; if it only added new ones, there would be 12.
        EXPECT_EQ(screen->getShelf()->getChildren().size(), 6u);
        for (int slot = 2; slot <= 7; ++slot) {
            EXPECT_EQ(ShopStock::getInstance()->isSoldOut(slot), !c.restocks) << "slot " << slot;
            EXPECT_EQ(overlaid(screen, slot), !c.restocks) << "slot " << slot;
        }
        EXPECT_EQ(ShopStock::getInstance()->getLastShopRefreshHour(), 10);
    }
}

TEST_F(DiscountTest, TheGuidedStepInChestModeLeadsToTheGoldChest) {
    game.setNeedLead(true);
    game.setUserGold(2000);
    // Enough for ten diamond chests and for the single one, so the taps further down could be paid
    // for. If the balance stays at 100, the blocker caught them.
    game.setUserDiamond(100);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    ng::Widget* shelf = screen->getShelf();
    ng::Node* blocker = shelf->getChildByTag(Discount::kBlockerTag);
    ng::Node* ring = shelf->getChildByTag(Discount::kRingTag);
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(ring, nullptr);
    ng::Widget* chest = screen->getCard(1);
    // The blocker lies at 1000 over the rest of the shelf, the chest is lifted to 1001 so that it
    // can still be touched, and the ring goes on top at 1002.
    EXPECT_FLOAT_EQ(blocker->getScaleX(), 2);
    EXPECT_EQ(blocker->getLocalZOrder(), 1000);
    EXPECT_EQ(chest->getLocalZOrder(), 1001);
    EXPECT_EQ(ring->getLocalZOrder(), 1002);
    EXPECT_THAT(ring->getPosition(), Vec2Near(chest->getPosition()));
    // Round the whole card, its price included.
    expectGuideRingRule(*ring, *chest, [this] { runFrames(1); });

    tapNamed(screen, "Button_ten");
    tapCard(screen, 8);
    EXPECT_EQ(game.getUserDiamond(), 100) << "only the gold chest can be touched";
    EXPECT_EQ(runningScreen<Discount>(), screen);

    // Opening the chest ends the guided step at once: the need for guidance is cleared, step 3 is
    // marked and both helpers leave the shelf. The horn is the first fixed product of the gold
    // chests.
    tapCard(screen, 1);
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_TRUE(game.isGotoShop(3));
    EXPECT_EQ(shelf->getChildByTag(Discount::kBlockerTag), nullptr);
    EXPECT_EQ(shelf->getChildByTag(Discount::kRingTag), nullptr);
    EXPECT_EQ(game.getHornNumber(101), 1);
}

// The guided chest costs 2,000 gold: a player short of it (and of diamonds for the rest) is not
// locked in, and the home screen does not send them back to it.
TEST_F(DiscountTest, APlayerWhoCannotPayForTheGuidedChestLeavesAndTheStepCountsDone) {
    game.setNeedLead(true);
    // 1900 gold are lacking and there is not a single diamond to make up for them, so the guided
    // chest is out of reach in either currency.
    game.setUserGold(100);
    game.setUserDiamond(0);
    Discount* screen = open(DiscountType::ChestMode);
    ASSERT_NE(screen, nullptr);
    tapCard(screen, 1);
    SureDialog* dialog = dialogOn(screen);
    ASSERT_NE(dialog, nullptr);
    tap(centreOnScreen(*ng::Helper::seekWidgetByName(dialog->getPanel(), "close")));
    EXPECT_EQ(game.getHornNumber(101), 0);

    tapNamed(screen, "return");
    runFrames(1);
    EXPECT_NE(runningScreen<ChoseShop>(), nullptr);
    // Leaving has to settle the step just as a purchase would, with no horn given and the 100 gold
    // untouched.
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_TRUE(game.isGotoShop(3));
    EXPECT_EQ(game.getUserGold(), 100);
}

TEST_F(DiscountTest, TheGuidedStepInShopModeLeadsToTheFirstPartUnlessTheWeaponIsComplete) {
    // Plenty of both currencies, so when the other card and the restock button do nothing, it is
    // not for lack of money.
    game.setUserGold(10000);
    game.setUserDiamond(100);
    game.setNeedLead(true);
    Discount* screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    ng::Widget* shelf = screen->getShelf();
    ng::Node* ring = shelf->getChildByTag(Discount::kRingTag);
    ASSERT_NE(ring, nullptr);
    ng::Widget* first = screen->getCard(2);
    // The shelf was not prepared by hand: this first visit stocked it. The guided step relies on
    // slot 2 then holding a part of weapon 1.
    EXPECT_EQ(ShopStock::getInstance()->getDiscountType(2), 1)
        << "the first stock row starts with a part";
    EXPECT_EQ(first->getLocalZOrder(), 1001);
    EXPECT_THAT(ring->getPosition(), Vec2Near(first->getPosition()));
    expectGuideRingRule(*ring, *first, [this] { runFrames(1); });
    Holdings before = Holdings::now();
    tapCard(screen, 3);
    tapNamed(screen, "refresh");
    // The restock button would normally open its dialog, so none on the screen means that the tap
    // was caught.
    EXPECT_EQ(dialogOn(screen), nullptr);
    EXPECT_EQ(Holdings::now().gold, before.gold);
    EXPECT_EQ(Holdings::now().diamond, before.diamond);

    tapCard(screen, 2);
    EXPECT_EQ(WeaponParts::getInstance()->getWeaponParts(1), 1);
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_TRUE(game.isGotoShop(12));
    EXPECT_EQ(shelf->getChildByTag(Discount::kBlockerTag), nullptr);
    EXPECT_EQ(shelf->getChildByTag(Discount::kRingTag), nullptr);

    // Starts over with an empty profile, since the first half has already bought a part and marked
    // the step as done.
    ng::SettingsStore::getInstance()->setFilePath((scratch() / "owned.json").string());
    // With weapon 1 owned, its part on the shelf is of no use to the player.
    game.setUserWeaponLevel(1, 1);
    game.setNeedLead(true);
    screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getShelf()->getChildByTag(Discount::kRingTag), nullptr);
    EXPECT_FALSE(game.isNeedLead()) << "nothing to lead to: the step is done at once";
    EXPECT_TRUE(game.isGotoShop(12));
}

TEST_F(DiscountTest, ReturnLeadsBackToTheShopChooser) {
    Discount* screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    audio().clearPlayed();
    tapNamed(screen, "return");
    // One frame lets the scene change take place before the running screen is looked at.
    runFrames(1);
    EXPECT_NE(runningScreen<ChoseShop>(), nullptr);
    EXPECT_EQ(audio().timesPlayed("Button30.ogg"), 1);
}

TEST_F(DiscountTest, ADamagedSlotInTheProfileIsShownCoveredAndSellsNothing) {
    stockedShelf();
    for (int slot = 2; slot <= 7; ++slot) {
        // Six equal and cheap horns, so the damage done below is the only difference between the
        // slots.
        ShopStock::getInstance()->setDiscount(slot, 101);
        ShopStock::getInstance()->setDiscountPrice(slot, false, 1);
    }
    // Written past ShopStock into the settings themselves, as its own setter takes a number and
    // could not store such a text.
    ng::SettingsStore::getInstance()->setStringForKey("discountPrice3", "free");
    ShopStock::getInstance()->setDiscount(4, 999);
    game.setUserDiamond(10);
    Discount* screen = open(DiscountType::ShopMode);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(overlaid(screen, 3)) << "a price that cannot be read is not on sale";
    EXPECT_NE(inCard(screen, 4, "product_diamond"), nullptr)
        << "an unknown code gets the plain card";
    tapCard(screen, 3);
    tapCard(screen, 4);
    // Ten diamonds would pay for either card at a price of 1, so an unchanged balance means that
    // both taps were refused.
    EXPECT_EQ(game.getUserDiamond(), 10);
    EXPECT_EQ(game.getHornNumber(101), 0);
    // A damaged slot must not spoil its neighbours: slot 2 still sells its horn for 1 diamond.
    tapCard(screen, 2);
    EXPECT_EQ(game.getUserDiamond(), 9);
    EXPECT_EQ(game.getHornNumber(101), 1);
}

}  // namespace

}  // namespace nestguard
