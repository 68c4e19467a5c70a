#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/battle/PauseScene.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/shell/ShellNavigator.h"
#include "game/shops/Discount.h"
#include "game/shops/DiscountType.h"
#include "support/PreloadedGameTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

using Screen = ScreenNavigator::Screen;
using Shop = ScreenNavigator::Shop;

class ShellNavigatorTest : public PreloadedGameTest {
protected:
    static ScreenNavigator& navigator() { return ScreenNavigator::current(); }

    // A battle of level 1 with its pause over it, as a player leaves it from the pause.
    void pauseABattle() {
        ASSERT_TRUE(navigator().startBattle(1));
        runFrames(1);
        ASSERT_TRUE(navigator().showOverBattle(PauseScene::createScene(1)));
        runFrames(1);
        ASSERT_EQ(navigator().showing(), Screen::Pause);
        ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    }
};

// Each way to a screen shows that screen and says so, and takes the paused battle beneath
// with it: nothing pushed outlives the screen it was pushed over.
TEST_F(ShellNavigatorTest, EachWayShowsItsScreenInPlaceOfAPausedBattle) {
    struct Case {
        const char* name;
        std::function<bool()> go;
        Screen expected;
        std::optional<DiscountType> mode;
    };
    const Case cases[] = {
        {"loading", [] { return navigator().showLoading(std::nullopt); }, Screen::Loading, {}},
        {"home", [] { return navigator().showHome(); }, Screen::Home, {}},
        {"levels", [] { return navigator().showLevels(); }, Screen::Levels, {}},
        {"menus after endless", [] { return navigator().showMenusAfter(0); }, Screen::Home, {}},
        {"menus after level 5", [] { return navigator().showMenusAfter(5); }, Screen::Levels, {}},
        {"battle", [] { return navigator().startBattle(2); }, Screen::Battle, {}},
        {"gallery", [] { return navigator().showGallery(); }, Screen::Gallery, {}},
        {"weapons", [] { return navigator().openShop(Shop::Weapons); }, Screen::WeaponShop, {}},
        {"horns", [] { return navigator().openShop(Shop::Horns); }, Screen::HornShop, {}},
        {"chooser", [] { return navigator().openShop(Shop::Chooser); }, Screen::ShopChooser, {}},
        {"chests", [] { return navigator().openShop(Shop::Chests); }, Screen::ChestShop,
         DiscountType::ChestMode},
        {"discounts", [] { return navigator().openShop(Shop::Discounts); }, Screen::ChestShop,
         DiscountType::ShopMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pauseABattle();
        ASSERT_TRUE(c.go());
        runFrames(1);
        EXPECT_EQ(navigator().showing(), c.expected);
        EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
        if (c.mode) {
            auto* shop = runningScreen<Discount>();
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->getMode(), *c.mode);
        }
    }
}

TEST_F(ShellNavigatorTest, TheDressingIsOnTheHomeScreenWhenItTakesOver) {
    ASSERT_TRUE(navigator().showHomeDressed([](ng::Scene& home) {
        ng::Node* cover = ng::Node::create();
        cover->setName("cover");
        home.addChild(cover);
    }));
    runFrames(1);
    EXPECT_EQ(navigator().showing(), Screen::Home);
    EXPECT_NE(ng::Director::getInstance()->getRunningScene()->getChildByName("cover"), nullptr);
}

// The pause and the guided steps stand over the battle, which is there as it was after them.
TEST_F(ShellNavigatorTest, BackToBattleShowsTheSameBattleThatStoodBeneath) {
    pauseABattle();
    navigator().backToBattle();
    runFrames(1);
    EXPECT_EQ(navigator().showing(), Screen::Battle);
    auto* battle = runningScreen<GameScene>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 1);
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
}

// The closing scene fades in: until it has, no screen is showing that a player could act on.
TEST_F(ShellNavigatorTest, ThePrologueEndingShowsOnceItsFadeIsOver) {
    ASSERT_TRUE(navigator().startBattle(1));
    runFrames(1);
    ASSERT_TRUE(navigator().showPrologueEnding({500, 300}, 0.5f));
    runFrames(2);
    EXPECT_EQ(navigator().showing(), Screen::None);
    runFrames(40);
    EXPECT_EQ(navigator().showing(), Screen::PrologueEnding);
}

}  // namespace

// Owners nest: the last one made is current until it goes.
TEST(ScreenNavigatorSlot, TheNavigatorMadeLastIsCurrentUntilItGoes) {
    ShellNavigator outer;
    {
        ShellNavigator inner;
        EXPECT_EQ(&ScreenNavigator::current(), &inner);
    }
    EXPECT_EQ(&ScreenNavigator::current(), &outer);
}

// A program that set up no navigator is a fault found at its first screen change.
TEST(ScreenNavigatorSlot, WithoutAnOwnerTheSlotSaysSo) {
#ifndef NDEBUG
    EXPECT_DEATH(ScreenNavigator::current(), "no ScreenNavigator is set up");
#else
    EXPECT_EQ(ScreenNavigator::current().showing(), ScreenNavigator::Screen::None);
    EXPECT_FALSE(ScreenNavigator::current().showHome());
#endif
}

}  // namespace nestguard
