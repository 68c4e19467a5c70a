/*
 * Checks what happens to the player's gold and diamonds when the wallet charges a price and when
 * the confirming dialog is answered. A payment the balance covers is charged at once, while a gold
 * shortfall opens a dialog on the given screen and the charge waits for the answer. The tests find
 * that dialog among the screen's children, touch its buttons by name and read the balances back.
 * Profile and wallet are shared instances reached through getInstance, so a test sets the balances
 * before it pays.
 */
#include "game/shops/SureDialog.h"

#include <gtest/gtest.h>

#include <climits>

#include <deque>
#include <string>

#include "engine/audio/SilentBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/Wallet.h"
#include "support/GameTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

enum class Press { Nothing, Ok, Close };

class SureDialogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openScreen();
    }

    // A fresh running screen for the dialogs to open on.
    void openScreen() {
        // Replacing the whole scene also drops a dialog that an earlier table row left unanswered.
        ng::Scene* scene = ng::Scene::create();
        screen = ng::Layer::create();
        scene->addChild(screen);
        runScene(scene);
    }

    void setBalances(int gold, int diamond) {
        game.setUserGold(gold);
        game.setUserDiamond(diamond);
    }

    // The dialog open on the screen; null when there is none.
    SureDialog* openDialog() const {
        // Returns the first match among the direct children, so a leftover dialog would be
        // mistaken for the new one. Tables that open dialogs call openScreen for each row for this
        // reason.
        for (ng::Node* child : screen->getChildren()) {
            if (auto* dialog = dynamic_cast<SureDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    ng::Widget* widget(const SureDialog& dialog, const char* name) const {
        return ng::Helper::seekWidgetByName(dialog.getPanel(), name);
    }

    std::string shownAmount(const SureDialog& dialog, const char* mode) const {
        // The widget called "value" is looked up inside the mode's own panel, because both modes
        // are present in the dialog and only one is visible. A missing label gives an empty
        // string, which fails the caller's comparison instead of dereferencing null.
        auto* value =
            dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(widget(dialog, mode), "value"));
        return value == nullptr ? "" : value->getString();
    }

    // A finger let go on the dialog's button `name`.
    void press(const SureDialog& dialog, const char* name) {
        ng::Widget* button = widget(dialog, name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_NE(button, nullptr) << name;
        tap(centreOnScreen(*button));
    }

    PlayerProfile& game = *PlayerProfile::getInstance();
    Wallet& wallet = *Wallet::getInstance();
    // What the shops hand the wallet.
    const Wallet::ShortfallDialog ask = SureDialog::goldShortfall();
    ng::Layer* screen = nullptr;
};

// A price may also have a diamond part: it is charged with the gold or not at all, and a gold
// shortfall is asked for together with it.
TEST_F(SureDialogTest, GoldPaymentsAndTheirShortfallInDiamonds) {
    // A missing amount of gold is bought at 400 per diamond, rounded up: short by 400 asks 1, by
    // 401 asks 2, by 801 asks 3. A diamond part is added on top, so 100 gold against 300 plus 3
    // diamonds asks 1 + 3 = 4.
    struct Case {
        const char* what;
        int gold;
        int diamond;
        int cost;
        int diamondCost;
        // The immediate return value. It is false whenever a dialog opens, even if the player then
        // accepts.
        bool paid;
        int askedDiamonds;  // -1: no dialog
        Press press;
        int goldAfter;
        int diamondAfter;
        // Whether the callback ran. It stays false in the rows paid at once: there the caller
        // learns of success from the return value, and the callback serves only an accepted
        // dialog.
        bool bought;
    };
    // After an accepted shortfall the gold ends at 0 and the rounding surplus is not credited: 550
    // of 1000 is short by 450, costs 2 diamonds, and the other 350 gold they could cover is lost.
    // A row with a press must also expect a dialog, since the press dereferences it.
    const Case cases[] = {
        {"exact balance", 1000, 5, 1000, 0, true, -1, Press::Nothing, 0, 5, false},
        {"zero price", 0, 5, 0, 0, true, -1, Press::Nothing, 0, 5, false},
        {"one short, accepted", 1000, 5, 1001, 0, false, 1, Press::Ok, 0, 4, true},
        {"550 of 1000, not yet answered", 550, 5, 1000, 0, false, 2, Press::Nothing, 550, 5, false},
        {"550 of 1000, accepted", 550, 5, 1000, 0, false, 2, Press::Ok, 0, 3, true},
        {"short by 400", 100, 5, 500, 0, false, 1, Press::Ok, 0, 4, true},
        {"short by 401", 100, 5, 501, 0, false, 2, Press::Ok, 0, 3, true},
        {"short by 800", 0, 5, 800, 0, false, 2, Press::Ok, 0, 3, true},
        {"short by 801, diamonds just enough", 0, 3, 801, 0, false, 3, Press::Ok, 0, 0, true},
        {"short by 801, diamonds one short", 200, 2, 1001, 0, false, 3, Press::Ok, 200, 2, false},
        {"cancelled", 550, 5, 1000, 0, false, 2, Press::Close, 550, 5, false},
        {"both parts affordable", 500, 5, 300, 3, true, -1, Press::Nothing, 200, 2, false},
        {"diamond part short", 500, 2, 300, 3, false, -1, Press::Nothing, 500, 2, false},
        {"gold short with a diamond part, cancelled", 100, 5, 300, 3, false, 4, Press::Close, 100,
         5, false},
        {"gold short with a diamond part, accepted", 100, 5, 300, 3, false, 4, Press::Ok, 0, 1,
         true},
        {"diamonds cover the diamond part only", 100, 3, 300, 3, false, 4, Press::Ok, 100, 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScreen();
        setBalances(c.gold, c.diamond);
        int purchases = 0;
        auto buy = [&purchases] { ++purchases; };
        EXPECT_EQ(c.diamondCost == 0
                      ? wallet.costGold(screen, c.cost, ask, buy)
                      : wallet.costGoldAndDiamond(screen, c.cost, c.diamondCost, ask, buy),
                  c.paid);
        SureDialog* dialog = openDialog();
        // Stops the test on a mismatch, so the press below cannot reach a null dialog in a row
        // that expected one.
        ASSERT_EQ(dialog != nullptr, c.askedDiamonds >= 0);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->getType(), SureType::GoldNotEnough);
            EXPECT_EQ(dialog->getValue(), c.askedDiamonds);
            EXPECT_EQ(shownAmount(*dialog, "GoldNotEnough"), std::to_string(c.askedDiamonds));
            EXPECT_TRUE(widget(*dialog, "GoldNotEnough")->isVisible());
            EXPECT_FALSE(widget(*dialog, "SureDiamond")->isVisible());
            EXPECT_EQ(game.getUserGold(), c.gold) << "nothing is charged before the answer";
            EXPECT_EQ(game.getUserDiamond(), c.diamond);
        }
        if (c.press != Press::Nothing) {
            // Cleared so that the exact comparison below sees the sound of this press alone.
            audio().clearPlayed();
            press(*dialog, c.press == Press::Ok ? "ok" : "close");
            EXPECT_EQ(openDialog(), nullptr) << "either button closes the dialog";
            EXPECT_EQ(audio().played(), std::deque<std::string>{"Button30.ogg"});
        }
        EXPECT_EQ(game.getUserGold(), c.goldAfter);
        EXPECT_EQ(game.getUserDiamond(), c.diamondAfter);
        EXPECT_EQ(purchases, c.bought ? 1 : 0);
    }
}

// With no screen there is nowhere to show the question, so the shortfall of 400 is simply refused
// although 10 diamonds would cover it.
TEST_F(SureDialogTest, AShortGoldPaymentWithoutAScreenChargesNothing) {
    setBalances(100, 10);
    int purchases = 0;
    EXPECT_FALSE(wallet.costGold(nullptr, 500, ask, [&purchases] { ++purchases; }));
    EXPECT_EQ(game.getUserGold(), 100);
    EXPECT_EQ(game.getUserDiamond(), 10);
    EXPECT_EQ(purchases, 0);
}

// In the second call the gold part of 100 is affordable; the negative diamond part must refuse the
// whole price before any gold is taken.
TEST_F(SureDialogTest, AGoldPriceBelowZeroIsRefused) {
    setBalances(100, 10);
    int purchases = 0;
    EXPECT_FALSE(wallet.costGold(screen, -500, ask, [&purchases] { ++purchases; }));
    EXPECT_FALSE(wallet.costGoldAndDiamond(screen, 100, -10, ask, [&purchases] { ++purchases; }));
    EXPECT_EQ(game.getUserGold(), 100);
    EXPECT_EQ(game.getUserDiamond(), 10);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(SureDialogTest, DiamondPaymentsNeverGoBelowZero) {
    // INT_MIN is the extreme case: 5 - INT_MIN does not fit in an int, so the sign has to be
    // checked before any subtraction.
    struct Case {
        int diamond;
        int cost;
        bool paid;
        int after;
    };
    // A price below zero (a damaged table) would pay the player: refused.
    const Case cases[] = {{10, 10, true, 0}, {9, 10, false, 9}, {11, 10, true, 1},
                          {0, 0, true, 0},   {5, -3, false, 5}, {5, INT_MIN, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diamond << " for " << c.cost);
        // The 700 gold is there to show that a diamond shortage neither draws on gold nor opens a
        // dialog.
        setBalances(700, c.diamond);
        EXPECT_EQ(wallet.costDiamond(screen, c.cost), c.paid);
        EXPECT_EQ(game.getUserDiamond(), c.after);
        EXPECT_EQ(game.getUserGold(), 700);
        EXPECT_EQ(openDialog(), nullptr);
    }
}

// Here the price is already in diamonds and the dialog makes the charge itself. Ok closes it even
// when the balance is short, but then neither the charge nor the action happens: 9 diamonds
// against 10 stay 9.
TEST_F(SureDialogTest, ADiamondConfirmationChargesOnlyOnOkAndOnlyWhenAffordable) {
    struct Case {
        const char* what;
        int diamond;
        const char* button;
        int diamondAfter;
        bool acted;
    };
    const Case cases[] = {
        {"ok, affordable", 10, "ok", 0, true},
        {"ok, one diamond short", 9, "ok", 9, false},
        {"close", 10, "close", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScreen();
        setBalances(300, c.diamond);
        int refreshes = 0;
        SureDialog* dialog =
            SureDialog::create(10, SureType::SureDiamond, [&refreshes] { ++refreshes; });
        ASSERT_NE(dialog, nullptr);
        // No wallet call is involved, so the test attaches the dialog itself; openDialog and the
        // touches need it on the running screen.
        screen->addChild(dialog);
        EXPECT_TRUE(widget(*dialog, "SureDiamond")->isVisible());
        EXPECT_FALSE(widget(*dialog, "GoldNotEnough")->isVisible());
        EXPECT_EQ(shownAmount(*dialog, "SureDiamond"), "10");

        press(*dialog, c.button);
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_EQ(game.getUserDiamond(), c.diamondAfter);
        EXPECT_EQ(game.getUserGold(), 300) << "a diamond payment leaves the gold alone";
        EXPECT_EQ(refreshes, c.acted ? 1 : 0);
    }
}

// The charge must not depend on having something to call afterwards: 10 - 4 leaves 6 and the
// dialog still closes.
TEST_F(SureDialogTest, AnEmptyActionStillPays) {
    setBalances(0, 10);
    SureDialog* dialog = SureDialog::create(4, SureType::SureDiamond, nullptr);
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog);
    press(*dialog, "ok");
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(game.getUserDiamond(), 6);
}

TEST_F(SureDialogTest, AFingerSlidOffOkNeitherPaysNorCloses) {
    setBalances(100, 10);
    int purchases = 0;
    // The false return only means the payment is pending; the dialog it opened is the one under
    // test.
    ASSERT_FALSE(wallet.costGold(screen, 500, ask, [&purchases] { ++purchases; }));
    SureDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ng::Widget* ok = widget(*dialog, "ok");
    ASSERT_NE(ok, nullptr);
    touch(ng::TouchPhase::Began, centreOnScreen(*ok));
    // The finger goes down on the button but is lifted at a point away from it, so the release
    // must not count as a press.
    touch(ng::TouchPhase::Moved, {20, 20});
    touch(ng::TouchPhase::Ended, {20, 20});
    EXPECT_EQ(openDialog(), dialog);
    EXPECT_EQ(game.getUserGold(), 100);
    EXPECT_EQ(game.getUserDiamond(), 10);
    EXPECT_EQ(purchases, 0);
}

}  // namespace

}  // namespace nestguard
