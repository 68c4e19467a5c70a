/*
 * Drives the chooser with its two doors by simulated touches and judges the outcome by the screen
 * that runs afterwards, the sounds played and the messages logged. A test writes the profile
 * first, opens a new chooser over it and then touches a door or the close button. Screen changes
 * are looked for after one more frame, which press() runs itself. The message log is a running
 * record, so the door test compares its count before and after the tap.
 */
#include "game/shops/ChoseShop.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SilentBackend.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/input/TouchPhase.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/MainScene.h"
#include "game/shops/Discount.h"
#include "support/GameTest.h"
#include "support/GuideRingRule.h"
#include "support/RunningScreen.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// Tells the player that the door opens after the first chapter, its first 12 levels.
// lockMessages() compares the whole text, so new wording on the screen has to be repeated here.
const std::string kLockMessage = "通关第一章节（前12关）后开放";

class ChoseShopTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The discount shop reads the local time from the host.
        ng::DesktopHost::install((scratch() / "device-id").string(), nullptr);
    }
    void TearDown() override {
        ng::HostBridge::clear();
        GameTest::TearDown();
    }

    // The level is stored before the scene is created, so that the screen is built from it. A null
    // result is recorded as a failure here but does not stop the test, so callers still assert on
    // the pointer.
    ChoseShop* open(int gameLevel) {
        game.setUserGameLevel(gameLevel);
        runScene(ChoseShop::createScene());
        ChoseShop* screen = runningScreen<ChoseShop>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static ng::Widget* button(const ChoseShop* screen, const char* name) {
        return ng::Helper::seekWidgetByName(screen->getRoot(), name);
    }

    // The assertion ends only this helper when the widget is absent; the calling test goes on to
    // its own checks. The frame after the tap lets a requested scene change take place.
    void press(const ChoseShop* screen, const char* name) {
        ng::Widget* widget = button(screen, name);
        ASSERT_NE(widget, nullptr) << name;
        tap(centreOnScreen(*widget));
        runFrames(1);
    }

    std::size_t lockMessages() const {
        std::size_t count = 0;
        for (const auto& label : events("label")) {
            count += label.value("text", "") == kLockMessage ? 1 : 0;
        }
        return count;
    }

    PlayerProfile& game = *PlayerProfile::getInstance();
};

TEST_F(ChoseShopTest, TheChestsAlwaysOpenAndTheDiscountShopAfterTheFirstChapter) {
    enum class Opens { Chests, DiscountShop, LockMessage };
    struct Case {
        int gameLevel;
        const char* door;
        Opens opens;
    };
    // Levels 12 and 13 stand on either side of the limit: at 12 the shop door still answers with
    // the message, at 13 it opens. The chest door has to open at low and high levels alike.
    const Case cases[] = {
        {1, "chest", Opens::Chests},       {12, "chest", Opens::Chests},
        {60, "chest", Opens::Chests},      {4, "shop", Opens::LockMessage},
        {12, "shop", Opens::LockMessage},  {13, "shop", Opens::DiscountShop},
        {60, "shop", Opens::DiscountShop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.door) + " at game level " + std::to_string(c.gameLevel));
        ChoseShop* screen = open(c.gameLevel);
        ASSERT_NE(screen, nullptr);
        std::size_t locksBefore = lockMessages();
        ng::Widget* lock = ng::Helper::seekWidgetByName(screen->getRoot(), "lock");
        ASSERT_NE(lock, nullptr);
        // The lock follows the level and not the door being pressed, so it is checked in the chest
        // cases too: at level 1 it shows, and the chests open all the same.
        EXPECT_EQ(lock->isVisible(), c.gameLevel < ChoseShop::kShopLevel) << "the door's lock";
        press(screen, c.door);
        if (c.opens == Opens::LockMessage) {
            EXPECT_EQ(runningScreen<ChoseShop>(), screen) << "stays on the chooser";
            EXPECT_EQ(lockMessages(), locksBefore + 1);
            continue;
        }
        EXPECT_EQ(lockMessages(), locksBefore);
        auto* discount = runningScreen<Discount>();
        ASSERT_NE(discount, nullptr);
        EXPECT_EQ(discount->getMode(),
                  c.opens == Opens::Chests ? DiscountType::ChestMode : DiscountType::ShopMode);
    }
}

TEST_F(ChoseShopTest, ADoorSlidOffSpringsBackAndOpensNothing) {
    ChoseShop* screen = open(20);
    ASSERT_NE(screen, nullptr);
    for (const char* door : {"chest", "shop"}) {
        SCOPED_TRACE(door);
        ng::Widget* widget = button(screen, door);
        float scale = widget->getScaleX();
        audio().clearPlayed();
        touch(ng::TouchPhase::Began, centreOnScreen(*widget));
        EXPECT_FLOAT_EQ(widget->getScaleX(), scale * 0.9f);
        EXPECT_EQ(audio().timesPlayed("Button30.ogg"), 1);
        // The finger leaves the door before it lifts, so the release at the same far point must
        // not count as a press. The frame that follows would bring up a wrongly opened screen.
        touch(ng::TouchPhase::Moved, {5, 5});
        touch(ng::TouchPhase::Ended, {5, 5});
        runFrames(1);
        EXPECT_FLOAT_EQ(widget->getScaleX(), scale);
        EXPECT_EQ(runningScreen<ChoseShop>(), screen);
    }
}

TEST_F(ChoseShopTest, CloseLeadsBackToTheHomeScreen) {
    ChoseShop* screen = open(5);
    ASSERT_NE(screen, nullptr);
    audio().clearPlayed();
    press(screen, "close");
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
    EXPECT_EQ(audio().timesPlayed("Button30.ogg"), 1);
}

TEST_F(ChoseShopTest, TheGuidedStepRingsTheChestsFirstThenTheDiscountShop) {
    struct Case {
        const char* what;
        bool needLead;
        bool chestStepDone;
        bool shopStepDone;
        const char* ringed;  // nullptr: no guided step
    };
    const Case cases[] = {
        {"no tutorial", false, false, false, nullptr},
        {"neither step done", true, false, false, "chest"},
        {"the chest step done", true, true, false, "shop"},
        {"both steps done", true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A settings file per case keeps the steps marked done in one case from counting in the
        // next.
        ng::SettingsStore::getInstance()->setFilePath((scratch() / c.what).string());
        game.setNeedLead(c.needLead);
        if (c.chestStepDone) {
            // Step 3 stands for the visit to the chests and step 12 for the one to the discount
            // shop.
            game.setGotoShop(3);
        }
        if (c.shopStepDone) {
            game.setGotoShop(12);
        }
        // Level 13 is the lowest tried at which the shop door opens; with the door locked,
        // pressing it as the ringed one would not lead to the shop.
        ChoseShop* screen = open(13);
        ASSERT_NE(screen, nullptr);
        if (c.ringed == nullptr) {
            EXPECT_EQ(screen->getGuideRing(), nullptr);
            continue;
        }
        ng::Node* ring = screen->getGuideRing();
        ASSERT_NE(ring, nullptr);
        ng::Widget* target = button(screen, c.ringed);
        const char* other = std::string(c.ringed) == "chest" ? "shop" : "chest";
        EXPECT_THAT(ring->getPosition(), Vec2Near(target->getPosition()));
        // The ringed door is raised to 1000 and the ring to 1001, so the ring is drawn over the
        // door it surrounds.
        EXPECT_EQ(target->getLocalZOrder(), 1000);
        EXPECT_EQ(ring->getLocalZOrder(), 1001);
        // Round the whole door, its caption included, and on the screen.
        float before = ring->getScaleX();
        expectGuideRingRule(*ring, *target, [this] { runFrames(1); });
        runFrames(30);
        EXPECT_NE(ring->getScaleX(), before) << "the ring pulses";

        // Everything but the ringed door is covered.
        press(screen, "close");
        press(screen, other);
        EXPECT_EQ(runningScreen<ChoseShop>(), screen);
        // This is the count for the whole test, so no case so far may have logged a lock message.
        EXPECT_EQ(lockMessages(), 0u);
        press(screen, c.ringed);
        ASSERT_NE(runningScreen<Discount>(), nullptr);
    }
}

}  // namespace

}  // namespace nestguard
