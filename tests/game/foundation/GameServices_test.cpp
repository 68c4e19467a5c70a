
/*
 * Checks the services that the screens share: the stored profile, the shop's refresh times, the
 * wallet, floating labels, file names for sounds and backgrounds, and calls to the host. They are
 * reached as singletons, and the profile tests work on the settings store beneath them, either
 * writing through a service and reading the raw key, or planting a raw value and reading it
 * through the service. Some tests also read the event log or the captured error output. Cases in a
 * table run in order on the same state, so an earlier case can decide what a later one expects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/HostCalls.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/Wallet.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

class ProfileTest : public GameTest {
protected:
    // A reference to the one shared profile, not a copy, so what a test writes here is what the
    // shop and the wallet see too.
    PlayerProfile& game = *PlayerProfile::getInstance();
};

TEST_F(ProfileTest, FreshProfileGivesTheDefaultsOfANewInstallation) {
    EXPECT_EQ(game.getUserGameLevel(), 0);
    EXPECT_EQ(game.getUserGold(), 0);
    EXPECT_EQ(game.getUserDiamond(), 0);
    EXPECT_EQ(game.getCurWeapon(), 0);
    // Weapon 0 is owned from the start at level 1, while the others read as level 0, which means
    // not owned.
    EXPECT_EQ(game.getUserWeaponLevel(0), 1);
    EXPECT_EQ(game.getUserWeaponLevel(2), 0);
    EXPECT_EQ(game.getHornNumber(101), 0);
    EXPECT_EQ(ShopStock::getInstance()->getDiscountPrice(3), "");
    EXPECT_TRUE(game.isFirstKillEndlessBoss(5));
    EXPECT_TRUE(ShopStock::getInstance()->isFirstInDiscountShop());
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_FALSE(game.isFinishLastLevel());
    EXPECT_TRUE(game.isSoundOn());
}

TEST_F(ProfileTest, WeaponLevelIsCappedAndMarksTheWeaponOwned) {
    game.setUserWeaponLevel(3, 75);
    // Levels stop at 60, and the capped number is what gets stored, not the 75 that was asked for.
    // Setting a level also writes the separate flag that marks the weapon as owned.
    EXPECT_EQ(game.getUserWeaponLevel(3), 60);
    EXPECT_TRUE(ng::SettingsStore::getInstance()->getBoolForKey("weapon3", false));
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("weapon3_level", 0), 60);
}

TEST_F(ProfileTest, AStoredLevelWithoutOwnershipReadsAsNotOwned) {
    // Only the level is written, straight into the store and without the flag for owning the
    // weapon. The flag decides, so the level of 7 is not shown.
    ng::SettingsStore::getInstance()->setIntegerForKey("weapon2_level", 7);
    EXPECT_EQ(game.getUserWeaponLevel(2), 0);
}

TEST_F(ProfileTest, WritesUseTheProfileKeysAndSurviveAReload) {
    game.setUserGold(1234);
    game.setHornNumber(103, 2);
    ShopStock::getInstance()->setDiscountPrice(4, true, 900);
    game.setGotoShop(6);
    game.setLeaded(3);
    game.setFirstKillEndlessBoss(2, false);
    // Reloading makes the checks below read what was saved, not values kept in memory.
    ng::SettingsStore::getInstance()->reload();

    EXPECT_EQ(game.getUserGold(), 1234);
    EXPECT_EQ(game.getHornNumber(103), 2);
    // The flag and the price share one string, with a space between them.
    EXPECT_EQ(ShopStock::getInstance()->getDiscountPrice(4), "1 900");
    EXPECT_TRUE(game.isGotoShop(6));
    EXPECT_TRUE(game.isLeaded(3));
    EXPECT_FALSE(game.isFirstKillEndlessBoss(2));

    auto writes = events("profile");
    ASSERT_FALSE(writes.empty());
    // Writes are logged in the order they were made, so the gold comes first.
    EXPECT_EQ(writes.front()["key"], "gold");
    EXPECT_EQ(writes.front()["value"], 1234);
}

// A level's best marks only ever rise; what a win reports as a new best is measured against
// what the level selection showed, so a level won before marks were kept (read as one mark)
// needs two to be beaten.
TEST_F(ProfileTest, BestMarksOnlyRiseAndAnOldWinCountsAsOneMark) {
    game.setUserGameLevel(5);  // levels 1-4 won, before marks were kept
    struct Case {
        int level;
        int marks;
        bool newBest;
        int shownAfter;
    };
    const Case cases[] = {
        {2, 1, false, 1},                    // an old win: one mark already
        {2, 3, true, 3},  {2, 2, false, 3},  // never lowered
        {3, 2, true, 2},  {5, 1, true, 1},   // level 5: not won yet
    };
    // The order matters for level 2: it starts at the one mark of an old win, so 1 is no new best,
    // 3 is, and 2 then falls short of 3. Level 5 is open but not won, so it starts at 0 and a
    // single mark is already a new best.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.marks << " marks");
        EXPECT_EQ(game.raiseBestMarks(c.level, c.marks), c.newBest);
        EXPECT_EQ(game.getBestMarks(c.level), c.shownAfter);
    }
    // Level 4 lies below the profile's level and reads as one mark; level 6 has not been reached
    // and reads as none.
    EXPECT_EQ(game.getBestMarks(4), 1);
    EXPECT_EQ(game.getBestMarks(6), 0);
    ng::SettingsStore::getInstance()->reload();
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("bestMarks2", 0), 3);
    // The default of -1 comes back, so the single mark of an old win is worked out when read and
    // is not written to the store.
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("bestMarks4", -1), -1);
}

TEST_F(ProfileTest, TheLastLevelCountsAsWonOnceFinished) {
    game.setUserGameLevel(60);
    // For other levels, a profile level above them shows that they were won. Level 60 is the last,
    // so being at 60 only means it is open, and a separate flag has to say that it is finished.
    EXPECT_EQ(game.getBestMarks(60), 0);
    game.setFinishLastLevel(true);
    EXPECT_EQ(game.getBestMarks(60), 1);
}

TEST_F(ProfileTest, TheEndlessRecordKeepsTheMostBosses) {
    EXPECT_EQ(game.getEndlessRecord(), 0);
    // Only a larger number counts as a new record, so reaching 0 on a fresh profile or matching
    // the 4 later gives false.
    EXPECT_FALSE(game.raiseEndlessRecord(0));
    EXPECT_TRUE(game.raiseEndlessRecord(4));
    EXPECT_FALSE(game.raiseEndlessRecord(4));
    EXPECT_FALSE(game.raiseEndlessRecord(2));
    EXPECT_EQ(game.getEndlessRecord(), 4);
    EXPECT_TRUE(game.raiseEndlessRecord(7));
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("endlessRecord", 0), 7);
}

TEST_F(ProfileTest, TheBattleSpeedIsThePlayersUnlessTheRunSetsIt) {
    EXPECT_EQ(game.getBattleSpeed(), 1);
    game.setBattleSpeed(2);
    EXPECT_EQ(game.getStartingBattleSpeed(), 2);
    // The run's speed lies over the player's choice without replacing it. Taking it away again
    // with nullopt brings back the stored 2.
    game.setRunBattleSpeed(1);
    EXPECT_EQ(game.getStartingBattleSpeed(), 1);
    EXPECT_EQ(game.getBattleSpeed(), 2) << "the run's speed is not stored";
    game.setRunBattleSpeed(std::nullopt);
    EXPECT_EQ(game.getStartingBattleSpeed(), 2);
}

// A hand-edited value out of its range is read clamped, with a line naming the key; a value
// of another type reads as the default.
TEST_F(ProfileTest, HandEditedBestResultsAndSpeedAreClampedWithALogLine) {
    ng::SettingsStore& store = *ng::SettingsStore::getInstance();
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        {"bestMarks7", 9, [this] { return game.getBestMarks(7); }, 3},
        {"bestMarks7", -4, [this] { return game.getBestMarks(7); }, 0},
        {"endlessRecord", -1, [this] { return game.getEndlessRecord(); }, 0},
        {"endlessRecord", 2000000000, [this] { return game.getEndlessRecord(); },
         PlayerProfile::kMaxEndlessRecord},
        {"battleSpeed", 0, [this] { return game.getBattleSpeed(); }, 1},
        {"battleSpeed", 5, [this] { return game.getBattleSpeed(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        // The value goes straight into the store, past the profile's own setters, as an edit by
        // hand would.
        store.setIntegerForKey(c.key, c.stored);
        // The capture wraps just the one read, so the line that names the key has to come from
        // this read and not from an earlier case.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.expected);
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.key), std::string::npos) << logged;
    }
    store.setStringForKey("battleSpeed", "fast");
    EXPECT_EQ(game.getBattleSpeed(), 1);
}

TEST_F(ProfileTest, ShopRefreshComparesPeriodsOfTheDayNotHours) {
    struct Case {
        int stored;
        int hour;
        bool refresh;
    };
    const Case cases[] = {
        {9, 10, false},  {8, 10, true},  {0, 8, false},   {0, 9, true},  {0, 23, true},
        {12, 17, false}, {17, 18, true}, {21, 23, false}, {0, -1, true}, {0, 24, true},
    };
    // What counts is whether the stored hour and the present one lie in the same part of the day.
    // Hours 9 and 10 do, and so do 12 and 17, but 8 and 9 are parted, as are 17 and 18. From a
    // stored 0, the hours -1 and 24, which no clock shows, allow a refresh.
    for (const Case& c : cases) {
        ShopStock::getInstance()->setLastShopRefreshHour(c.stored);
        EXPECT_EQ(ShopStock::getInstance()->canShopRefresh(c.hour), c.refresh)
            << "stored " << c.stored << ", hour " << c.hour;
    }
}

TEST_F(ProfileTest, FreshProfileRefreshesFromNineOClockOn) {
    for (int hour = 0; hour < 24; ++hour) {
        // A fresh profile behaves as if hour 0 were stored, so the hours before nine still belong
        // to the same part of the day.
        EXPECT_EQ(ShopStock::getInstance()->canShopRefresh(hour), hour >= 9) << hour;
    }
}

TEST(GameServices, SoundFilesAndBattleBackgrounds) {
    EXPECT_EQ(SoundFiles::getInstance()->soundsfileshipei("Button30"), "Button30.ogg");
    struct Case {
        int level;
        const char* picture;
    };
    const Case cases[] = {{-10, "publish/beijing.png"},
                          {1, "publish/beijing.png"},
                          {12, "publish/beijing.png"},
                          {13, "bluff.png"},
                          {25, "glen.png"},
                          {48, "forest.png"},
                          {49, "moon.png"},
                          {60, "moon.png"},
                          {61, ""},
                          {492, ""},
                          {493, "moon.png"},
                          {500, "moon.png"},
                          {505, ""},
                          {-11, ""}};
    // The levels are taken at the edges of the ranges, where an error of one would show: 12 and
    // 13, 48 and 49, 60 and 61, 492 and 493. A level outside the ranges gives an empty name.
    for (const Case& c : cases) {
        EXPECT_EQ(DataTables::getInstance()->getGameSceneBgFileName(c.level), c.picture) << c.level;
    }
}

class FloatingLabelTest : public GameTest {};

TEST_F(FloatingLabelTest, TwoLabelsStackAtTheSamePlaceAndEachLeavesAfterTwoAndAHalfSeconds) {
    auto* scene = ng::Scene::create();
    auto* host = ng::Layer::create();
    scene->addChild(host);
    runScene(scene);

    FloatingMessages::getInstance()->showLabel(host, "+10", ng::Color3B::kYellow, 30, {0, 40});
    FloatingMessages::getInstance()->showLabel(host, "+20", ng::Color3B::kYellow, 30, {0, 40});
    ASSERT_EQ(host->getChildrenCount(), 2u);
    ng::Node* first = host->getChildren()[0];
    ng::Node* second = host->getChildren()[1];
    EXPECT_EQ(first->getPosition(), second->getPosition());
    // The offset {0, 40} counts from the middle of the screen, so the label starts at (568, 360).
    EXPECT_EQ(first->getPosition(), (ng::Vec2{1136 / 2.0f, 640 / 2.0f + 40}));
    EXPECT_EQ(first->getLocalZOrder(), 100000);

    runFrames(60);  // one second: risen 100 and popped to 1.5 times
    EXPECT_NEAR(first->getPositionY(), 360 + 100, 1.0f);
    EXPECT_NEAR(first->getScale(), 1.5f, 0.01f);
    // Two and a half seconds are 150 frames. The label must still be there after 60 + 89 = 149 and
    // be gone after 151, which leaves one frame of room on either side for rounding.
    runFrames(89);
    EXPECT_EQ(host->getChildrenCount(), 2u);
    runFrames(2);
    EXPECT_EQ(host->getChildrenCount(), 0u);

    auto labels = events("label");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]["text"], "+10");
}

TEST_F(ProfileTest, HostBridgeDefaultsWithoutAHost) {
    // Clears whatever methods are registered, so the calls below have no host to answer them and
    // fall back to fixed values.
    ng::HostBridge::clear();
    EXPECT_EQ(HostCalls::getInstance()->getLocalDate(), "2014-11-27 20:56:30");
    EXPECT_EQ(HostCalls::getInstance()->getDeviceId(), "");
    HostCalls::getInstance()->showAdvert();  // nothing happens, nothing breaks
}

TEST_F(ProfileTest, HostBridgeAsksTheHostEveryTime) {
    ng::HostBridge::clear();
    int asked = 0;
    // The last string is the signature in the form Java uses: no arguments, and a string as the
    // result.
    ng::HostBridge::registerStringMethod("HostActivity", "getDeviceId", "()Ljava/lang/String;",
                                         [&asked] {
                                             ++asked;
                                             return std::string("device-7");
                                         });
    EXPECT_EQ(HostCalls::getInstance()->getDeviceId(), "device-7");
    EXPECT_EQ(HostCalls::getInstance()->getDeviceId(), "device-7");
    // Two calls reach the host twice, so the answer is not kept between them.
    EXPECT_EQ(asked, 2);
    // The registered function refers to the local counter, so it has to be taken out before the
    // test returns.
    ng::HostBridge::clear();
}

}  // namespace

// The wallet knows no screen: the screen that sells hands it the dialog to show.
TEST_F(ProfileTest, AGoldShortfallAsksForTheScreensDialogOnceWithTheDiamondsMissing) {
    struct Case {
        int gold;
        int diamond;
        int goldPrice;
        int diamondPrice;
        int asked;
    };
    const Case cases[] = {
        {100, 0, 1000, 0, 3},  // 900 short: 2.25 diamonds' worth, rounded up
        {0, 0, 400, 0, 1},
        {0, 1, 401, 1, 3},  // the diamond part of the price is asked with the shortfall
    };
    // The shortfall is counted at 400 gold to a diamond and rounded up. In the third case 401 gold
    // are missing, which makes 2 diamonds, and the price's own 1 is added for 3, although the
    // player has one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goldPrice);
        game.setUserGold(c.gold);
        game.setUserDiamond(c.diamond);
        // The node is in no scene, so this pointer is what keeps it alive through the two calls.
        ng::RefPtr<ng::Node> host = ng::Node::create();
        std::vector<int> asked;
        Wallet::ShortfallDialog ask = [&asked](int diamonds, std::function<void()>) {
            asked.push_back(diamonds);
            return ng::Node::create();
        };
        Wallet& wallet = *Wallet::getInstance();
        EXPECT_FALSE(wallet.costGoldAndDiamond(host.get(), c.goldPrice, c.diamondPrice, ask, {}));
        // The first call has put the dialog on the host under a known name. The second finds it
        // there and asks for no other, so the list holds one number, not two.
        EXPECT_FALSE(wallet.costGoldAndDiamond(host.get(), c.goldPrice, c.diamondPrice, ask, {}));
        EXPECT_EQ(asked, std::vector<int>{c.asked});
        EXPECT_NE(host->getChildByName(Wallet::kShortfallDialogName), nullptr);
        EXPECT_EQ(game.getUserGold(), c.gold);
        EXPECT_EQ(game.getUserDiamond(), c.diamond);
    }
}

TEST_F(ProfileTest, AShortfallWithNoDialogToShowChargesNothing) {
    game.setUserGold(100);
    ng::RefPtr<ng::Node> host = ng::Node::create();
    Wallet::ShortfallDialog none = [](int, std::function<void()>) -> ng::Node* { return nullptr; };
    // Two ways of having no dialog are tried: a function that returns nullptr and an empty
    // std::function, which would throw if it were called. Both must be refused quietly, with no
    // child added and no gold taken.
    for (const Wallet::ShortfallDialog& ask : {none, Wallet::ShortfallDialog()}) {
        EXPECT_FALSE(Wallet::getInstance()->costGold(host.get(), 500, ask, {}));
        EXPECT_EQ(host->getChildrenCount(), 0u);
        EXPECT_EQ(game.getUserGold(), 100);
    }
}

}  // namespace nestguard
