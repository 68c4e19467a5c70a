// Purchases across the shops and the result dialog, as the player makes them: the balances at
// the int limit or below zero, several fingers on one buy button, and the message a short
// purse gets.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/input/EventDispatcher.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/battle/ScoreDialog.h"
#include "game/foundation/DataTables.h"
#include "game/shops/Discount.h"
#include "game/shops/Horn.h"
#include "game/shops/ShopScene.h"
#include "game/shops/SureDialog.h"
#include "support/BattleSceneTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

using nlohmann::json;

constexpr long kSeed = 4711;
// Long enough for a chest to turn over and back, or a result dialog to open.
constexpr int kSettleFrames = 120;

class PurchasesTest : public BattleSceneTest {
protected:
    // What a case does, what the profile holds before it and what it must hold after (a key
    // given as null must be absent or read as 0), and the last floating message ("": none
    // is checked).
    struct Case {
        const char* name;
        json before;
        std::function<void()> act;
        json after;
        std::string message = {};
    };

    void SetUp() override {
        BattleSceneTest::SetUp();
        ng::DesktopHost::install((scratch() / "device-id").string(), nullptr);
        clock().setFixed(*ng::Clock::parseLocal("2026-12-25 10:00:00"));
        ng::RandomSource::getInstance().seed(kSeed);
    }
    void TearDown() override {
        ng::HostBridge::clear();
        clock().setReal();
        BattleSceneTest::TearDown();
    }
    static ng::Clock& clock() { return ng::Clock::getInstance(); }
    static ng::SettingsStore& store() { return *ng::SettingsStore::getInstance(); }

    void runCases(const std::vector<Case>& cases) {
        int number = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            store().setFilePath(
                (scratch() / ("case" + std::to_string(++number) + ".json")).string());
            for (const auto& [key, value] : c.before.items()) {
                if (value.is_boolean()) {
                    store().setBoolForKey(key, value.get<bool>());
                } else if (value.is_string()) {
                    store().setStringForKey(key, value.get<std::string>());
                } else {
                    store().setIntegerForKey(key, value.get<int>());
                }
            }
            const std::size_t labelsBefore = events("label").size();
            c.act();
            store().reload();  // what is on disk, not only in memory
            for (const auto& [key, value] : c.after.items()) {
                if (value.is_boolean()) {
                    EXPECT_EQ(store().getBoolForKey(key, false), value.get<bool>()) << key;
                } else {
                    EXPECT_EQ(store().getIntegerForKey(key, 0),
                              value.is_null() ? 0 : value.get<int>())
                        << key;
                }
            }
            if (!c.message.empty()) {
                std::vector<json> labels = events("label");
                ASSERT_GT(labels.size(), labelsBefore) << "no message";
                EXPECT_EQ(labels.back().value("text", ""), c.message);
            }
        }
    }

    // `fingers` put down together on the middle of `widget` and lifted together.
    void fingersOn(ng::Widget* widget, int fingers) {
        ASSERT_NE(widget, nullptr);
        const ng::Vec2 at = centreOnScreen(*widget);
        auto* dispatcher = ng::Director::getInstance()->getEventDispatcher();
        for (ng::TouchPhase phase : {ng::TouchPhase::Began, ng::TouchPhase::Ended}) {
            for (int id = 0; id < fingers; ++id) {
                dispatcher->queueTouch(phase, id, at + ng::Vec2{static_cast<float>(id), 0});
            }
            runFrames(1);
        }
        runFrames(kSettleFrames);
    }

    template <typename Screen>
    Screen* open(ng::Scene* scene) {
        runScene(scene);
        Screen* screen = runningScreen<Screen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static ng::Widget* find(ng::Node* parent, const char* name) {
        return ng::Helper::seekWidgetByName(parent, name);
    }

    void onDiscountCard(DiscountType mode, int slot, int fingers) {
        Discount* screen = open<Discount>(Discount::createScene(mode));
        ASSERT_NE(screen, nullptr);
        fingersOn(screen->getCard(slot), fingers);
    }
    void onDiscountButton(const char* name, int fingers) {
        Discount* screen = open<Discount>(Discount::createScene(DiscountType::ChestMode));
        ASSERT_NE(screen, nullptr);
        fingersOn(find(screen->getRoot(), name), fingers);
    }
    // Two fingers on a button opening `count` chests at once: one message for each chest.
    void chestsTogether(const char* button, int count) {
        const std::size_t before = events("label").size();
        onDiscountButton(button, 2);
        EXPECT_EQ(events("label").size() - before, static_cast<std::size_t>(count));
    }
    void onHornBuy(int kind, int fingers) {
        Horn* shop = open<Horn>(Horn::createScene());
        ASSERT_NE(shop, nullptr);
        fingersOn(find(shop->page(kind), "Button_buy"), fingers);
    }
    void onWeaponButton(int weapon, const char* name, int fingers) {
        ShopScene* shop = open<ShopScene>(ShopScene::createScene());
        ASSERT_NE(shop, nullptr);
        fingersOn(find(shop->cardFront(weapon), name), fingers);
    }
    // The shortfall dialogs on the running screen.
    static std::vector<SureDialog*> dialogs() {
        std::vector<SureDialog*> found;
        ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
        for (ng::Node* child : scene->getChildren().front()->getChildren()) {
            if (auto* dialog = dynamic_cast<SureDialog*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    void onDialogOk(int fingers) {
        std::vector<SureDialog*> open = dialogs();
        ASSERT_EQ(open.size(), 1u) << "one dialog, however many fingers asked";
        fingersOn(find(open.front()->getPanel(), "ok"), fingers);
        EXPECT_TRUE(dialogs().empty());
    }
    // Level `level` won as the newest with these earnings, and its dialog open.
    void winLevel(int level, int gold, int diamond) {
        startBattle(level, [gold, diamond](GameScene& scene) {
            emptyScript(scene);
            scene.getState().rewards.earnedGold = gold;
            scene.getState().rewards.earnedDiamond = diamond;
        });
        runFrames(kSettleFrames);
        ASSERT_FALSE(events("dialog").empty());
    }

    DataTables& game = *DataTables::getInstance();
};

// A stocked discount shelf at 10 o'clock with `slot` selling `code` for `price`.
json shelf(int slot, int code, const char* price) {
    const std::string n = std::to_string(slot);
    return {{"gameLevel", 20},      {"firstInDiscountShop", false}, {"lastShopRefreshHour", 10},
            {"discount" + n, code}, {"discountPrice" + n, price},   {"isSoldOut" + n, false}};
}

json withKeys(json base, const json& more) {
    base.update(more);
    return base;
}

// Every credit stops at the int limit, and a balance edited below zero pays as nothing.
TEST_F(PurchasesTest, BalancesStayWithinZeroAndTheIntLimit) {
    runCases({
        {"a diamond chest's part of an owned weapon, paid as 2000 gold",
         {{"gold", INT_MAX - 1000}, {"diamond", 5}, {"weapon1", true}, {"weapon1_level", 3}},
         [this] { onDiscountCard(DiscountType::ChestMode, 8, 1); },
         {{"gold", INT_MAX}, {"diamond", 0}, {"diamondChestNumber", 1}}},
        {"a level's credit of gold and diamonds",
         {{"gameLevel", 1}, {"gold", INT_MAX}, {"diamond", INT_MAX}},
         [this] { winLevel(1, 683, 3); },
         {{"gold", INT_MAX}, {"diamond", INT_MAX}, {"gameLevel", 2}}},
        // A count that cannot grow is not sold: the money would buy nothing.
        {"a horn bought with the count at the limit",
         {{"diamond", 1000}, {"horn104", INT_MAX}},
         [this] { onHornBuy(104, 1); },
         {{"diamond", 1000}, {"horn104", INT_MAX}}},
        {"a horn off the shelf with the count at the limit",
         withKeys(shelf(3, 101, "0 2"), {{"diamond", 2}, {"horn101", INT_MAX}}),
         [this] { onDiscountCard(DiscountType::ShopMode, 3, 1); },
         {{"diamond", 2}, {"horn101", INT_MAX}, {"isSoldOut3", false}}},
        {"the chests opened, counted at the limit",
         {{"gold", 2000},
          {"diamond", 5},
          {"goldChestNumber", INT_MAX},
          {"diamondChestNumber", INT_MAX}},
         [this] {
             // What the chests hold is drawn: from a sequence of this case's own, so that the
             // cases before it do not change it. In this one the gold chest, paid 2000 gold,
             // holds 2000 gold.
             ng::RandomSource::getInstance().seed(kSeed);
             onDiscountCard(DiscountType::ChestMode, 1, 1);
             onDiscountCard(DiscountType::ChestMode, 8, 1);
         },
         {{"gold", 2000},
          {"diamond", 0},
          {"goldChestNumber", INT_MAX},
          {"diamondChestNumber", INT_MAX}}},
        {"gold at the lowest int pays as none: the shortfall is the whole price",
         {{"gold", INT_MIN}, {"diamond", 5}},
         [this] {
             onDiscountCard(DiscountType::ChestMode, 1, 1);
             ASSERT_EQ(dialogs().size(), 1u);
             EXPECT_EQ(dialogs().front()->getValue(), 5);
             onDialogOk(1);
         },
         {{"gold", 0}, {"diamond", 0}, {"goldChestNumber", 1}, {"horn101", 1}}},
        {"a weapon level edited past the limit reads as the last level: no level-up",
         {{"weapon1", true}, {"weapon1_level", INT_MAX}, {"gold", 900000}},
         [this] { onWeaponButton(1, "Button_levelup", 1); },
         {{"weapon1_level", INT_MAX}, {"gold", 900000}}},
        {"diamonds edited below zero buy nothing and stay as they are",
         {{"diamond", -5}},
         [this] { onHornBuy(101, 1); },
         {{"diamond", -5}, {"horn101", nullptr}},
         "钻石不足，还差5钻石！"},
    });
}

// One finger too many on a button must not buy twice: with two fingers let go together every
// buy button makes exactly one purchase, paid once.
TEST_F(PurchasesTest, TwoFingersOnABuyButtonBuyOnce) {
    const WeaponMessage levelUp = game.getWeapon(1, 1);
    runCases({
        {"a discount card paid in diamonds",
         withKeys(shelf(2, 1, "0 5"), {{"diamond", 50}}),
         [this] { onDiscountCard(DiscountType::ShopMode, 2, 2); },
         {{"diamond", 45}, {"weaponParts1", 1}, {"isSoldOut2", true}}},
        {"a discount card paid in gold",
         withKeys(shelf(3, 101, "1 1000"), {{"gold", 5000}}),
         [this] { onDiscountCard(DiscountType::ShopMode, 3, 2); },
         {{"gold", 4000}, {"horn101", 1}, {"isSoldOut3", true}}},
        {"a discount card the gold falls short for, and the dialog's ok",
         withKeys(shelf(3, 101, "1 1000"), {{"gold", 500}, {"diamond", 10}}),
         [this] {
             onDiscountCard(DiscountType::ShopMode, 3, 2);
             onDialogOk(2);
         },
         {{"gold", 0}, {"diamond", 8}, {"horn101", 1}, {"isSoldOut3", true}}},
        {"the gold chest",
         {{"gold", 5000}},
         [this] { onDiscountCard(DiscountType::ChestMode, 1, 2); },
         {{"gold", 3000}, {"goldChestNumber", 1}, {"horn101", 1}}},
        {"the diamond chest",
         {{"diamond", 12}},
         [this] { onDiscountCard(DiscountType::ChestMode, 8, 2); },
         {{"diamond", 7}, {"diamondChestNumber", 1}, {"weaponParts1", 1}}},
        // Chests opened together may give gold and diamonds back: one message per chest counts
        // them.
        {"five gold chests",
         {{"gold", 25000}},
         [this] { chestsTogether("Button_five", 5); },
         {{"goldChestNumber", nullptr}}},
        {"ten diamond chests",
         {{"diamond", 120}},
         [this] { chestsTogether("Button_ten", 10); },
         {{"diamondChestNumber", nullptr}}},
        {"a horn",
         {{"diamond", 12}},
         [this] { onHornBuy(101, 2); },
         {{"diamond", 7}, {"horn101", 1}}},
        {"a combine",
         {{"weaponParts2", 30}, {"gold", 100}},
         [this] { onWeaponButton(2, "Button_buy", 2); },
         {{"weapon2", true}, {"weapon2_level", 1}, {"gold", 100}}},
        {"a level-up",
         {{"weapon1", true},
          {"weapon1_level", 1},
          {"gold", 10 * levelUp.goldCost},
          {"diamond", 10 * levelUp.diamondCost}},
         [this] { onWeaponButton(1, "Button_levelup", 2); },
         {{"gold", 9 * levelUp.goldCost}, {"diamond", 9 * levelUp.diamondCost}}},
    });
}

// A purse too short says by how much, and nothing is charged.
TEST_F(PurchasesTest, AShortPurseSaysWhatIsMissing) {
    runCases({
        {"short of diamonds for a horn",
         {{"diamond", 2}, {"gold", 100}},
         [this] { onHornBuy(101, 1); },
         {{"diamond", 2}, {"gold", 100}, {"horn101", nullptr}},
         "钻石不足，还差3钻石！"},
        {"short of diamonds on the shortfall dialog's ok",
         {{"gold", 100}, {"diamond", 2}},
         [this] {
             onDiscountCard(DiscountType::ChestMode, 1, 1);
             onDialogOk(1);
         },
         {{"gold", 100}, {"diamond", 2}, {"goldChestNumber", nullptr}},
         "钻石不足，还差3钻石！"},
        {"short of parts on the combine",
         {{"weaponParts3", 12}},
         [this] { onWeaponButton(3, "Button_equipBy", 1); },
         {{"weapon3", false}, {"weaponParts3", 12}},
         "零件不足，还差48个！"},
    });
}

// A purchase, a credit and the level a win opens each reach the file in one write.
TEST_F(PurchasesTest, EachPurchaseIsOneWriteOfTheProfile) {
    runCases({
        {"a win with its drops",
         {{"gameLevel", 5}},
         [this] {
             const std::size_t saved = events("profile_saved").size();
             const std::size_t written = events("profile").size();
             winLevel(5, 300, 2);
             EXPECT_EQ(events("profile_saved").size(), saved + 1);
             EXPECT_GE(events("profile").size(), written + 3) << "level, gold, diamonds";
         },
         {{"gameLevel", 6}, {"gold", 300}, {"diamond", 2}}},
        {"a horn",
         {{"diamond", 5}},
         [this] {
             Horn* shop = open<Horn>(Horn::createScene());
             ASSERT_NE(shop, nullptr);
             const std::size_t saved = events("profile_saved").size();
             fingersOn(find(shop->page(101), "Button_buy"), 1);
             EXPECT_EQ(events("profile_saved").size(), saved + 1);
         },
         {{"diamond", 0}, {"horn101", 1}}},
    });
}

}  // namespace

}  // namespace nestguard
