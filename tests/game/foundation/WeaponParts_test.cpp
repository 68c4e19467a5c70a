/*
 * Checks how weapon parts are counted and stored, when the notice about a complete set appears,
 * how it is laid out, and where its button leads. The home screen serves as host, with a
 * press-counting button spread beneath the notice to reveal touches that slip through. The
 * notice's pieces are found by their z-order among the host's direct children, so changing a
 * z-order there means changing it here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/SilentBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/PartsNotice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/WeaponParts.h"
#include "game/shell/MainScene.h"
#include "game/shops/ShopScene.h"
#include "support/GameTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

class WeaponPartsTest : public GameTest {
protected:
    // The home screen running, with a full-screen button under where the notice goes, which
    // counts its presses.
    ng::Node* makeScreen() {
        runScene(MainScene::createScene());
        MainScene* screen = runningScreen<MainScene>();
        ng::Button* below = ng::Button::create("shengji.png");
        below->setContentSize(screen->getContentSize());
        // With the bottom left corner as anchor and the default position, the button covers the
        // whole screen.
        below->setAnchorPoint({0, 0});
        below->addTouchEventListener([this](ng::Ref*, ng::TouchEventType type) {
            pressesBelow += type == ng::TouchEventType::Ended ? 1 : 0;
        });
        screen->addChild(below);
        return screen;
    }

    // The child of `host` drawn at `zOrder`; null when there is none.
    static ng::Node* childAt(ng::Node* host, int zOrder) {
        // Looks at direct children only and returns the first match, so a z-order shared by two
        // children would hide the second.
        const auto& children = host->getChildren();
        auto found = std::find_if(children.begin(), children.end(), [zOrder](ng::Node* child) {
            return child->getLocalZOrder() == zOrder;
        });
        return found != children.end() ? *found : nullptr;
    }

    WeaponParts& game = *WeaponParts::getInstance();
    int pressesBelow = 0;
};

TEST_F(WeaponPartsTest, EachWeaponNeedsItsOwnNumberOfParts) {
    EXPECT_EQ(game.getWeaponTotalParts(1), 20);
    EXPECT_EQ(game.getWeaponTotalParts(2), 30);
    EXPECT_EQ(game.getWeaponTotalParts(3), 60);
    EXPECT_EQ(game.getWeaponTotalParts(4), 120);
}

TEST_F(WeaponPartsTest, AnOwnedWeaponReadsCompleteWhateverIsStored) {
    EXPECT_EQ(game.getWeaponParts(3), 0);
    // Without a host the count is still stored; there is just nowhere to show a notice.
    game.setWeaponParts(3, 12, nullptr);
    EXPECT_EQ(game.getWeaponParts(3), 12);
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("weaponParts3", 0), 12);
    PlayerProfile::getInstance()->setUserWeaponLevel(3, 1);
    // Once the weapon is owned the full 60 is worked out on reading. The stored 12 stays
    // untouched, as the next line shows.
    EXPECT_EQ(game.getWeaponParts(3), 60);
    EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("weaponParts3", 0), 12);
}

TEST_F(WeaponPartsTest, OnlyTheFirstWeaponsTwentiethPartOnAHostShowsTheNotice) {
    struct Case {
        int weapon;
        int parts;
        bool onHost;
        bool notice;
    };
    // Each later case departs from the first in one way: a part too many, a part too few, another
    // weapon at its own full count, or no host.
    const Case cases[] = {
        {1, 20, true, true},  {1, 21, true, false},  {1, 19, true, false},
        {2, 30, true, false}, {1, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " " << c.parts << " " << c.onHost);
        ng::Node* root = makeScreen();
        // The notice adds its pieces straight to the host, so a larger child count reveals it.
        std::size_t before = root->getChildrenCount();
        game.setWeaponParts(c.weapon, c.parts, c.onHost ? root : nullptr);
        EXPECT_EQ(game.getWeaponParts(c.weapon), c.parts);
        EXPECT_EQ(root->getChildrenCount() > before, c.notice);
    }
}

TEST_F(WeaponPartsTest, TheNoticeShowsTheShotgunsBadgeAndTheCongratulation) {
    ng::Node* root = makeScreen();
    game.setWeaponParts(1, 20, root);
    const ng::Vec2 centre{568, 320};

    ng::Node* blocker = childAt(root, PartsNotice::kBlockerZOrder);
    ASSERT_NE(dynamic_cast<ng::Button*>(blocker), nullptr);
    EXPECT_EQ(blocker->getPosition(), centre);

    ng::Node* light = childAt(root, 1001);
    ASSERT_NE(dynamic_cast<ng::ImageView*>(light), nullptr);
    EXPECT_EQ(light->getPosition(), centre);
    runFrames(30);
    // That makes 3 degrees a frame, so a tolerance of 1 does not forgive a single missing frame.
    EXPECT_NEAR(light->getRotation(), 90, 1) << "half a second turns the light by 90 degrees";

    ng::Node* badge = childAt(root, 1002);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), centre);
    ASSERT_EQ(badge->getChildrenCount(), 1u);
    ng::Node* weapon = badge->getChildren().front();
    EXPECT_FLOAT_EQ(weapon->getScale(), 0.35f);
    // A child's position counts from its parent's bottom left corner, so half the badge's size is
    // the badge's centre, not the screen's.
    EXPECT_EQ(weapon->getPosition(),
              (ng::Vec2{badge->getContentSize().width / 2, badge->getContentSize().height / 2}));

    auto* label = dynamic_cast<ng::Label*>(childAt(root, 1003));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "恭喜你集齐了霰弹枪的零件，快去组装吧！");
    EXPECT_EQ(label->getSystemFontSize(), 25);
    EXPECT_EQ(label->getColor(), ng::Color3B::kYellow);
    // The text stands under the badge, centred.
    EXPECT_EQ(label->getPositionX(), 568);
    // The y axis points up: a label under the badge has its top edge no higher than the badge's
    // bottom edge.
    EXPECT_LE(label->getBoundingBox().getMaxY(), badge->getBoundingBox().getMinY());

    auto* button = dynamic_cast<ng::Button*>(childAt(root, PartsNotice::kButtonZOrder));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "去组装");
    EXPECT_EQ(button->getTitleFontSize(), 25);
    EXPECT_EQ(button->getTitleFontName(), kGameFont);
    // The button under the text, clear of the buttons a shop keeps along the screen's bottom
    // (the chest shop's reach 98 points up).
    EXPECT_EQ(button->getPositionX(), label->getPositionX());
    EXPECT_LE(button->getBoundingBox().getMaxY(), label->getBoundingBox().getMinY());
    EXPECT_GT(button->getBoundingBox().getMinY(), 98);
}

TEST_F(WeaponPartsTest, OnlyTheNoticesButtonAnswersAndItOpensTheGuidedWeaponShop) {
    ng::Node* root = makeScreen();
    game.setWeaponParts(1, 20, root);
    auto* button = dynamic_cast<ng::Button*>(childAt(root, PartsNotice::kButtonZOrder));
    ASSERT_NE(button, nullptr);

    // The first point lies on the badge and the other two near opposite corners, all of them over
    // the counting button below. A notice that did not swallow touches across the full screen
    // would raise pressesBelow.
    for (ng::Vec2 elsewhere : {ng::Vec2{568, 320}, ng::Vec2{20, 20}, ng::Vec2{1100, 600}}) {
        tap(elsewhere);
    }
    runFrames(2);
    EXPECT_EQ(pressesBelow, 0);
    EXPECT_EQ(runningScreen<ShopScene>(), nullptr);
    EXPECT_FALSE(PlayerProfile::getInstance()->isNeedLead());

    // Forgets earlier sounds so that the list compared below holds exactly the one click.
    audio().clearPlayed();
    tap(centreOnScreen(*button));
    // The change of scene shows after a frame has run, not inside the tap itself.
    runFrames(1);
    EXPECT_NE(runningScreen<ShopScene>(), nullptr);
    // The button sets both tutorial flags, which were still off after the taps elsewhere; they
    // make the shop open guided.
    EXPECT_TRUE(PlayerProfile::getInstance()->isNeedLead());
    EXPECT_TRUE(PlayerProfile::getInstance()->isNeedLeadEquip());
    EXPECT_EQ(audio().played(), std::deque<std::string>{"Button30.ogg"});
    EXPECT_EQ(pressesBelow, 0);
}

TEST_F(WeaponPartsTest, TheWeaponShopsReturnButtonLeadsHome) {
    runScene(ShopScene::createScene());
    ASSERT_NE(runningScreen<ShopScene>(), nullptr);
    // A missing widget and one of another type both end up null here, and the assertion below
    // catches either.
    auto* back = dynamic_cast<ng::Button*>(
        ng::Helper::seekWidgetByName(runningScreen<ShopScene>(), "return"));
    ASSERT_NE(back, nullptr);
    tap(centreOnScreen(*back));
    runFrames(1);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
}

}  // namespace

}  // namespace nestguard
