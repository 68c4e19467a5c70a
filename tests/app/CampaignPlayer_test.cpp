#include "app/CampaignPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponParts.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/Discount.h"
#include "game/shops/SureDialog.h"
#include "support/GameTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

using Step = CampaignPlayer::WeaponShopStep;
using Kind = Step::Kind;

class CampaignPlayerTest : public GameTest {
protected:
    PlayerProfile& resources() { return *PlayerProfile::getInstance(); }

    // The gold and diamonds that pay `weapon`'s next level-up from `level`, plus `more` gold;
    // a `more` of -1 leaves the purse one short in the currency of the price.
    void payFor(int weapon, int level, int more = 0) {
        WeaponMessage price = DataTables::getInstance()->getWeapon(weapon, level);
        bool oneShort = more == -1;
        bool inGold = price.goldCost > 0;
        resources().setUserGold(oneShort ? price.goldCost - (inGold ? 1 : 0)
                                         : price.goldCost + more);
        resources().setUserDiamond(price.diamondCost - (oneShort && !inGold ? 1 : 0));
    }
};

std::string describe(Step step) {
    static const std::map<Kind, std::string> names = {{Kind::None, "none"},
                                                      {Kind::Combine, "combine"},
                                                      {Kind::Equip, "equip"},
                                                      {Kind::LevelUp, "level up"}};
    std::string text = names.at(step.kind);
    if (step.kind != Kind::None) {
        // appended: GCC 12 warns wrongly on "literal" + string
        text += ' ';
        text += std::to_string(step.weapon);
    }
    return text;
}

// The weapon shop's policy, profile by profile: combine first, then carry the strongest, then
// pay the newest weapon's next level when the purse covers it outright.
TEST_F(CampaignPlayerTest, TheWeaponShopStepFollowsThePolicyInItsOrder) {
    struct Case {
        const char* name;
        std::map<int, int> levels;  // weapon -> level owned
        int equipped;
        std::map<int, int> parts;  // weapon -> parts held
        int goldOverPrice;         // gold beyond the newest weapon's next price; -1: one short
        const char* expected;
    } const cases[] = {
        {"a new player with nothing", {}, 0, {}, 0, "none"},
        {"the shotgun's twenty parts", {}, 0, {{1, 20}}, 0, "combine 1"},
        {"nineteen parts are not enough", {}, 0, {{1, 19}}, 0, "none"},
        {"a combined shotgun is carried", {{1, 1}}, 0, {}, 0, "equip 1"},
        {"combining comes before levelling", {{1, 10}}, 1, {{2, 30}}, 0, "combine 2"},
        {"the equipped shotgun is paid for", {{1, 10}}, 1, {}, 0, "level up 1"},
        {"one short", {{1, 10}}, 1, {}, -1, "none"},
        {"the newest weapon gets the gold while the older one hits harder",
         {{1, 40}, {2, 1}},
         1,
         {},
         0,
         "level up 2"},
        {"the newest weapon is carried once it hits harder",
         {{1, 2}, {2, 40}},
         1,
         {},
         0,
         "equip 2"},
        {"a weapon at level 60 takes no more gold", {{1, 60}}, 1, {}, 100000, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int weapon = 1; weapon <= 4; ++weapon) {
            auto owned = c.levels.find(weapon);
            resources().setUserWeaponLevel(weapon, owned == c.levels.end() ? 0 : owned->second);
            auto parts = c.parts.find(weapon);
            WeaponParts::getInstance()->setWeaponParts(
                weapon, parts == c.parts.end() ? 0 : parts->second, nullptr);
        }
        resources().setCurWeapon(c.equipped);
        int newest = c.levels.empty() ? 1 : c.levels.rbegin()->first;
        int level = c.levels.empty() ? 1 : c.levels.rbegin()->second;
        payFor(newest, level, c.goldOverPrice);
        EXPECT_EQ(describe(CampaignPlayer::nextWeaponShopStep()), c.expected);
    }
}

// The boss horn is bought when it costs at most a third of the balance it is paid from, in
// the currency the horn shop asks, once the shop is open and while few are held.
TEST_F(CampaignPlayerTest, AHornIsBoughtOnlyWhenRich) {
    const int price =
        DataTables::getInstance()->getWeapon(CampaignPlayer::kBossHorn, 1).diamondCost;
    ASSERT_GT(price, 0);
    struct Case {
        const char* name;
        int unlocked;
        bool goldPrice;
        int gold;
        int diamonds;
        int held;
        bool expected;
    } const cases[] = {
        {"three prices in diamonds", 3, false, 0, 3 * price, 0, true},
        {"a diamond less", 3, false, 1000000, 3 * price - 1, 0, false},
        {"the shop is not open yet", 2, false, 0, 100 * price, 0, false},
        {"three gold prices", 3, true, 3 * price * 400, 0, 0, true},
        {"a gold price with only diamonds", 3, true, 3 * price * 400 - 1, 100 * price, 0, false},
        {"enough held", 10, false, 0, 100 * price, CampaignPlayer::kHornStock, false},
        {"one fewer than enough", 10, false, 0, 100 * price, CampaignPlayer::kHornStock - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources().setUserGameLevel(c.unlocked);
        ShopStock::getInstance()->setOnSale(CampaignPlayer::kBossHorn, c.goldPrice);
        resources().setUserGold(c.gold);
        resources().setUserDiamond(c.diamonds);
        resources().setHornNumber(CampaignPlayer::kBossHorn, c.held);
        EXPECT_EQ(CampaignPlayer::wantsHorn(), c.expected);
    }
}

// The player on the game's own screens, frame by frame, its touches through the dispatcher.
class CampaignPlayerScreenTest : public CampaignPlayerTest {
protected:
    void SetUp() override {
        CampaignPlayerTest::SetUp();
        ng::DesktopHost::install((scratch() / "device-id").string(), nullptr);
        ng::Clock::getInstance().setFixed(*ng::Clock::parseLocal("2026-12-25 10:00:00"));
    }

    void TearDown() override {
        ng::HostBridge::clear();
        ng::Clock::getInstance().setReal();
        CampaignPlayerTest::TearDown();
    }

    void play(CampaignPlayer& player, int frames) {
        ng::Director* director = ng::Director::getInstance();
        for (int i = 0; i < frames; ++i) {
            player.playFrame(director->getFrameCount() + 1, *director->getEventDispatcher());
            runFrames(1);
        }
    }

    std::vector<std::string> taps() const {
        std::vector<std::string> names;
        for (const nlohmann::json& tap : events("tap")) {
            names.push_back(tap["name"]);
        }
        return names;
    }
};

// The guided first gold chest costs more gold than the player holds: it follows the guide's
// ring, declines to make up the gold with diamonds and leaves, with its purse as it was.
TEST_F(CampaignPlayerScreenTest, AGuidedChestItCannotPayForIsDeclinedNotPaidInDiamonds) {
    resources().setUserGameLevel(4);
    resources().setNeedLead(true);
    resources().setUserGold(1500);
    resources().setUserDiamond(3);
    runScene(Discount::createScene(DiscountType::ChestMode));
    CampaignPlayer player(12);
    play(player, CampaignPlayer::kSettleFrames + 1);
    ASSERT_EQ(taps(), (std::vector<std::string>{"guide"}));
    play(player, CampaignPlayer::kTapGapFrames);
    Discount* screen = runningScreen<Discount>();
    ASSERT_NE(screen, nullptr);
    bool asked = false;
    for (ng::Node* child : screen->getChildren()) {
        asked = asked || dynamic_cast<SureDialog*>(child) != nullptr;
    }
    EXPECT_TRUE(asked) << "the chest asks for the missing gold in diamonds";
    play(player, 2 * CampaignPlayer::kTapGapFrames);
    EXPECT_EQ(taps(), (std::vector<std::string>{"guide", "close", "return"}));
    std::vector<nlohmann::json> screens = events("scene");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back()["name"], "ChoseShop");
    EXPECT_EQ(resources().getUserGold(), 1500);
    EXPECT_EQ(resources().getUserDiamond(), 3);
}

}  // namespace

}  // namespace nestguard
