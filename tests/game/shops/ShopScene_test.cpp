/*
 * Plays the shop screen as a finger would and compares the player's profile with what the screen
 * shows. A test first sets levels, money and parts in the profile, then opens the scene, presses
 * widgets found by name on a card, and reads both sides back. The cards are numbered by weapon
 * from 1, and level 0 means the weapon is not owned. Flags in the profile start the guided steps:
 * one leads to the combine step, which raises the other for the equip step, and while a step is
 * shown a blocker covers the rest of the shop.
 */
#include "game/shops/ShopScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/SilentBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GuideRing.h"
#include "game/foundation/PartsNotice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/WeaponParts.h"
#include "game/shell/MainScene.h"
#include "game/shops/SureDialog.h"
#include "support/GameTest.h"
#include "support/GuideRingRule.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

// "已满级", "爆X2！直接提升2级！", "爆X3！直接提升3级！" and "这是现有的零件数量哦~" as shown.
const std::string kMaxLevelMark = "\xe5\xb7\xb2\xe6\xbb\xa1\xe7\xba\xa7";
// The literal is split before the digit because a hex escape takes in every hex digit after it:
// "\x87" directly followed by 2 would be read as one overlong escape.
const std::string kCritical2 =
    "\xe7\x88\x86X2\xef\xbc\x81\xe7\x9b\xb4\xe6\x8e\xa5\xe6\x8f\x90\xe5\x8d\x87"
    "2\xe7\xba\xa7\xef\xbc\x81";
const std::string kCritical3 =
    "\xe7\x88\x86X3\xef\xbc\x81\xe7\x9b\xb4\xe6\x8e\xa5\xe6\x8f\x90\xe5\x8d\x87"
    "3\xe7\xba\xa7\xef\xbc\x81";
const std::string kPartsHint =
    "\xe8\xbf\x99\xe6\x98\xaf\xe7\x8e\xb0\xe6\x9c\x89\xe7\x9a\x84\xe9\x9b\xb6\xe4\xbb\xb6\xe6"
    "\x95\xb0\xe9\x87\x8f\xe5\x93\xa6~";

// Where the guided steps' ring sits on a card front: the only plain image the shop adds there.
ng::Node* ringOn(ng::Node* parent) {
    // Null when no ring stands there, which the tests use to check that a card is left unmarked.
    return parent->getChildByName(GuideRing::kName);
}

// The guided hint of `text` standing on `parent`.
ng::Label* hintOn(ng::Node* parent, const std::string& text) {
    // Looks at direct children alone and wants the exact text, so a hint nested deeper is not
    // found.
    for (ng::Node* child : parent->getChildren()) {
        auto* label = dynamic_cast<ng::Label*>(child);
        if (label != nullptr && label->getString() == text) {
            return label;
        }
    }
    return nullptr;
}

class ShopSceneTest : public GameTest {
protected:
    // Replaces the running scene with a new shop built from the profile as it stands, so the
    // profile has to be set up before this call. An ASSERT cannot be used in a function that
    // returns a value; a failure is noted here and the callers stop on the null themselves.
    ShopScene* open() {
        runScene(ShopScene::createScene());
        ShopScene* shop = runningScreen<ShopScene>();
        EXPECT_NE(shop, nullptr);
        return shop;
    }

    static ng::Widget* find(ng::Node* parent, const char* name) {
        return ng::Helper::seekWidgetByName(parent, name);
    }
    // The search starts at one card's front because the same widget names occur on every card;
    // from the root, a name would not tell which weapon is meant.
    ng::Widget* on(ShopScene* shop, int weapon, const char* name) const {
        return find(shop->cardFront(weapon), name);
    }
    // Labels come in two widget types, so both are tried. A null or a widget of another type gives
    // "<no label>", which turns a missing label into a failed comparison instead of a crash.
    static std::string textOf(ng::Widget* label) {
        if (auto* bitmap = dynamic_cast<ng::TextBMFont*>(label)) {
            return bitmap->getString();
        }
        auto* plain = dynamic_cast<ng::Text*>(label);
        return plain == nullptr ? "<no label>" : plain->getString();
    }

    // A finger let go on the middle of `widget`, then a frame for what follows.
    void press(ng::Widget* widget) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(widget, nullptr);
        tap(centreOnScreen(*widget));
        runFrames(1);
    }

    // The dialog is a direct child of the shop; null means that no question is being asked.
    SureDialog* openDialog(ShopScene* shop) const {
        for (ng::Node* child : shop->getChildren()) {
            if (auto* dialog = dynamic_cast<SureDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Counts the recorded "label" events carrying exactly this text, so a banner is counted even
    // after it has gone from the screen.
    std::size_t labelsShown(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& label : events("label")) {
            count += label.value("text", "") == text ? 1 : 0;
        }
        return count;
    }

    PlayerProfile& game = *PlayerProfile::getInstance();
};

TEST_F(ShopSceneTest, ALevelUpChargesItsPriceOnceItIsSureToBePaid) {
    // None means that no dialog may open at all; with the other two a dialog must open, and its
    // matching button is pressed.
    enum class Answer { None, Ok, Close };
    struct Case {
        const char* what;
        int level;
        int gold;
        int diamond;
        Answer answer;
        // With 100 gold in hand and a price of 240, the missing 140 costs one diamond: agreeing
        // leaves 0 gold and 4 of 5 diamonds. Refusing, or having no diamond to give, leaves both
        // amounts as they were.
        int goldAfter;
        int diamondAfter;
        bool levelledUp;
    };
    // Level 1 costs 240 gold, level 30 15 diamonds.
    const Case cases[] = {
        {"gold enough", 1, 1000, 5, Answer::None, 760, 5, true},
        {"gold short, shortfall refused", 1, 100, 5, Answer::Close, 100, 5, false},
        {"gold short, shortfall paid", 1, 100, 5, Answer::Ok, 0, 4, true},
        {"gold short, too few diamonds for the shortfall", 1, 100, 0, Answer::Ok, 100, 0, false},
        {"diamond price paid", 30, 50, 15, Answer::None, 50, 0, true},
        {"diamonds short", 30, 50, 14, Answer::None, 50, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.setUserWeaponLevel(1, c.level);
        game.setUserGold(c.gold);
        game.setUserDiamond(c.diamond);
        ShopScene* shop = open();
        ASSERT_NE(shop, nullptr);
        press(on(shop, 1, "Button_levelup"));
        SureDialog* dialog = openDialog(shop);
        // Being short of diamonds for a diamond price opens no dialog; the press just changes
        // nothing.
        ASSERT_EQ(dialog != nullptr, c.answer != Answer::None);
        if (dialog != nullptr) {
            EXPECT_EQ(game.getUserGold(), c.gold) << "nothing is charged before the answer";
            EXPECT_EQ(game.getUserDiamond(), c.diamond);
            press(find(dialog->getPanel(), c.answer == Answer::Ok ? "ok" : "close"));
        }
        EXPECT_EQ(game.getUserGold(), c.goldAfter);
        EXPECT_EQ(game.getUserDiamond(), c.diamondAfter);
        int level = game.getUserWeaponLevel(1);
        if (c.levelledUp) {
            // One payment may raise the level by one, two or three, so a range is checked here and
            // not an exact level.
            EXPECT_GE(level, c.level + 1);
            EXPECT_LE(level, c.level + 3);
        } else {
            EXPECT_EQ(level, c.level);
        }
        // The open screen must follow the profile without being reopened: the level on the card
        // and both money counters are compared with the final state.
        EXPECT_EQ(textOf(find(on(shop, 1, "Image_lvl_name"), "level")), std::to_string(level));
        EXPECT_EQ(textOf(find(find(shop->getRoot(), "gold"), "label_gold")),
                  std::to_string(c.goldAfter));
        EXPECT_EQ(textOf(find(find(shop->getRoot(), "diamond"), "label_diamond")),
                  std::to_string(c.diamondAfter));
    }
}

// Seeded, so the sample is the same on every run; the tolerances are about 3.5 standard
// deviations of a sample of this size.
TEST_F(ShopSceneTest, LevelUpsAddOneTwoOrThreeLevelsSeventyTwentyAndTenPercentOfTheTime) {
    ng::RandomSource::getInstance().seed(20261225);
    game.setUserWeaponLevel(2, 1);
    // Enough money for every roll, so no price stops a level-up and no dialog gets between two
    // taps.
    game.setUserGold(1000000000);
    game.setUserDiamond(1000000);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    constexpr int kRolls = 600;
    // Indexed by the gain itself, so entry 0 stays unused. The range check in the loop comes
    // before the index is used.
    std::array<int, 4> gains{};
    for (int i = 0; i < kRolls; ++i) {
        // Below 57 every roll counts in full and the button never reaches the dimmed level 60.
        int from = game.getUserWeaponLevel(2);
        if (from >= 57) {
            // Sets the profile and the local starting level together; if only one were reset, the
            // next gain would be measured from the wrong level.
            game.setUserWeaponLevel(2, from = 1);
        }
        // A bare tap without the extra frame of press(): the level is read right after it, so the
        // gain has to be in the profile by the time the tap is done.
        tap(centreOnScreen(*on(shop, 2, "Button_levelup")));
        int gain = game.getUserWeaponLevel(2) - from;
        ASSERT_TRUE(gain >= 1 && gain <= 3) << gain;
        ++gains[static_cast<std::size_t>(gain)];
    }
    // Of 600 rolls about 420 should gain one level, and the tolerance lets that count stray by 39
    // either way.
    EXPECT_NEAR(gains[1] / double{kRolls}, 0.70, 0.065);
    EXPECT_NEAR(gains[2] / double{kRolls}, 0.20, 0.057);
    EXPECT_NEAR(gains[3] / double{kRolls}, 0.10, 0.043);
    // Each double or triple gain shows its banner exactly once. As the counts must match, a gain
    // of one may show neither.
    EXPECT_EQ(labelsShown(kCritical2), static_cast<std::size_t>(gains[2]));
    EXPECT_EQ(labelsShown(kCritical3), static_cast<std::size_t>(gains[3]));
}

TEST_F(ShopSceneTest, TheSameSeedGivesTheSameLevelUps) {
    auto levelsAfterTenUps = [this] {
        // The seed, the level and the gold are all put back, so both runs start from the same
        // state and differ in nothing but being second.
        ng::RandomSource::getInstance().seed(99);
        game.setUserWeaponLevel(3, 1);
        game.setUserGold(1000000);
        ShopScene* shop = open();
        std::vector<int> levels;
        for (int i = 0; i < 10 && shop != nullptr; ++i) {
            press(on(shop, 3, "Button_levelup"));
            levels.push_back(game.getUserWeaponLevel(3));
        }
        return levels;
    };
    std::vector<int> first = levelsAfterTenUps();
    // Without this size check, two runs that both failed to open the shop would give two empty
    // lists and pass as equal.
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(levelsAfterTenUps(), first);
}

// Checks card 4 in its final state: the button is dimmed and captioned with the mark, and
// everything that speaks of a next level, such as its price and currency icons, is hidden.
void expectMaximumLevelMark(ShopScene* shop) {
    ng::Widget* front = shop->cardFront(4);
    ng::Widget* button = ng::Helper::seekWidgetByName(front, "Button_levelup");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isBright());
    auto* caption =
        dynamic_cast<ng::TextBMFont*>(ng::Helper::seekWidgetByName(button, "BitmapLabel_24"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), kMaxLevelMark);
    for (const char* hidden : {"value", "coin", "diamond"}) {
        EXPECT_FALSE(ng::Helper::seekWidgetByName(button, hidden)->isVisible()) << hidden;
    }
    for (const char* hidden : {"lvlup_des", "BitmapLabel_91"}) {
        EXPECT_FALSE(ng::Helper::seekWidgetByName(front, hidden)->isVisible()) << hidden;
    }
}

TEST_F(ShopSceneTest, LevelSixtyIsTheCapAndShowsTheMaximumLevelMarkOnADimmedButton) {
    // Both starts can overshoot: a gain of three would lead from 58 to 61 and from 59 to 62, and
    // either must end at 60.
    for (int from : {58, 59}) {
        SCOPED_TRACE(from);
        game.setUserWeaponLevel(4, from);
        game.setUserGold(1000000);
        game.setUserDiamond(1000);
        ShopScene* shop = open();
        ASSERT_NE(shop, nullptr);
        ng::Widget* levelup = on(shop, 4, "Button_levelup");
        // Whatever the rolls, the level stops at 60: from 59 any roll reaches it, from 58 two.
        for (int i = 0; i < 2 && game.getUserWeaponLevel(4) < 60; ++i) {
            press(levelup);
        }
        EXPECT_EQ(game.getUserWeaponLevel(4), 60);
        expectMaximumLevelMark(shop);
        // The mark is checked twice because a card gets it in two ways: changed in place when the
        // cap is reached, and built that way when the shop opens on a weapon already at 60.
        ShopScene* reopened = open();
        ASSERT_NE(reopened, nullptr);
        expectMaximumLevelMark(reopened);
        // Read only now, since the level-ups above have already spent some of the gold.
        int gold = game.getUserGold();
        press(on(reopened, 4, "Button_levelup"));
        EXPECT_EQ(game.getUserGold(), gold) << "a dimmed button ignores touches";
        EXPECT_EQ(game.getUserWeaponLevel(4), 60);
    }
}

TEST_F(ShopSceneTest, TheLevelUpPriceShowsGoldUnlessTheGoldCostIsZero) {
    struct Case {
        int level;
        bool inGold;
        const char* price;
    };
    const Case cases[] = {{1, true, "240"}, {2, true, "290"}, {30, false, "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.setUserWeaponLevel(1, c.level);
        ShopScene* shop = open();
        ASSERT_NE(shop, nullptr);
        ng::Widget* levelup = on(shop, 1, "Button_levelup");
        EXPECT_TRUE(levelup->isVisible());
        EXPECT_TRUE(levelup->isBright());
        // Exactly one currency icon shows beside the price. At level 30 the cost is 15 diamonds,
        // so the coin is hidden.
        EXPECT_EQ(find(levelup, "coin")->isVisible(), c.inGold);
        EXPECT_EQ(find(levelup, "diamond")->isVisible(), !c.inGold);
        EXPECT_EQ(textOf(find(levelup, "value")), c.price);
    }
}

TEST_F(ShopSceneTest, CompletePartsCombineForFreeAndMissingOnesShowTheDimmedStandIn) {
    // Weapon 2 gets all of the 30 parts it needs, weapon 3 just 12 of 60, so one shop shows both
    // kinds of card. The money is set to odd small amounts to reveal any charge for combining.
    WeaponParts::getInstance()->setWeaponParts(2, 30, nullptr);
    WeaponParts::getInstance()->setWeaponParts(3, 12, nullptr);
    game.setUserGold(77);
    game.setUserDiamond(3);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);

    ng::Widget* standIn = on(shop, 3, "Button_equipBy");
    EXPECT_TRUE(standIn->isVisible());
    EXPECT_FALSE(standIn->isBright());
    EXPECT_FALSE(find(standIn, "Label_price")->isVisible());
    EXPECT_FALSE(on(shop, 3, "Button_buy")->isVisible());
    EXPECT_FALSE(on(shop, 3, "Button_levelup")->isVisible());
    EXPECT_EQ(textOf(on(shop, 3, "partsNumber")), "12 / 60");
    EXPECT_FALSE(shop->cardFront(3)->isBright());
    press(standIn);
    EXPECT_EQ(game.getUserWeaponLevel(3), 0);

    ng::Widget* combine = on(shop, 2, "Button_buy");
    EXPECT_TRUE(combine->isVisible());
    EXPECT_TRUE(combine->isBright());
    EXPECT_FALSE(on(shop, 2, "Button_equipBy")->isVisible());
    EXPECT_GT(find(combine, "BitmapLabel_24")->getNumberOfRunningActions(), 0u) << "it blinks";
    EXPECT_EQ(textOf(on(shop, 2, "partsNumber")), "30 / 30");
    press(combine);
    EXPECT_EQ(game.getUserWeaponLevel(2), 1);
    EXPECT_EQ(game.getUserGold(), 77) << "combining is free";
    EXPECT_EQ(game.getUserDiamond(), 3);
    // The same card changes over in place: the combine button and the parts counter go, the
    // level-up button and the DPS take their place, and the front brightens.
    EXPECT_FALSE(combine->isVisible());
    EXPECT_TRUE(on(shop, 2, "Button_levelup")->isVisible());
    EXPECT_TRUE(on(shop, 2, "DPS")->isVisible());
    EXPECT_FALSE(on(shop, 2, "partsNumber")->isVisible());
    EXPECT_TRUE(shop->cardFront(2)->isBright());
    EXPECT_EQ(textOf(find(on(shop, 2, "Image_lvl_name"), "level")), "1");
}

TEST_F(ShopSceneTest, TouchingAnOwnedCardEquipsOrUnequipsItsWeapon) {
    game.setUserWeaponLevel(1, 1);
    game.setUserWeaponLevel(2, 5);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    // The steps build on each other in one open shop. Touching card 2 equips it, card 1 takes over
    // from it, and touching card 1 again leaves nothing equipped, written as 0.
    struct Step {
        int card;
        int equipped;
    };
    // Card 3 is not owned: touching it does nothing.
    const Step steps[] = {{2, 2}, {1, 1}, {3, 1}, {1, 0}, {2, 2}, {2, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "card " << step.card);
        // Clears the record so that the count below belongs to this touch alone; a touch on the
        // card that is not owned has to stay silent.
        audio().clearPlayed();
        press(shop->cardFront(step.card));
        EXPECT_EQ(game.getCurWeapon(), step.equipped);
        EXPECT_EQ(audio().timesPlayed("equip.ogg"), step.card == 3 ? 0 : 1);
        // Every card is looked at, not just the touched one, because equipping a weapon must also
        // take the marks off the one it replaces. With 0 equipped, no card may show them.
        for (int weapon = 1; weapon <= ShopScene::kWeapons; ++weapon) {
            EXPECT_EQ(on(shop, weapon, "Image_equip")->isVisible(), weapon == step.equipped);
            EXPECT_EQ(on(shop, weapon, "Image_equip2")->isVisible(), weapon == step.equipped);
        }
    }
}

TEST_F(ShopSceneTest, ACardTurnsOverToItsAttributeBarsAndBack) {
    game.setUserWeaponLevel(1, 10);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    ng::Widget* front = shop->cardFront(1);
    ng::Widget* back = shop->cardBack(1);
    EXPECT_FALSE(back->isVisible());
    // Hidden alone is not enough to check: the side turned away must also be disabled, so that it
    // cannot take touches meant for the visible side.
    EXPECT_FALSE(back->isEnabled());

    press(on(shop, 1, "Button_flip"));
    // The turn is animated, so it is given frames to finish. The side that ends up on top must
    // then be back at its full width, neither squeezed nor mirrored.
    runFrames(40);
    EXPECT_FALSE(front->isVisible());
    EXPECT_FALSE(front->isEnabled());
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FLOAT_EQ(back->getScaleX(), 1);
    WeaponMessage record = DataTables::getInstance()->getWeapon(1, 10);
    const std::pair<const char*, int> bars[] = {{"normalAttackAttr", record.normalAttackAttr},
                                                {"intervalAttr", record.intervalAttr},
                                                {"radiusAttr", record.radiusAttr},
                                                {"skillAttr", record.skillAttr}};
    for (const auto& [name, attribute] : bars) {
        auto* bar = dynamic_cast<ng::LoadingBar*>(find(back, name));
        ASSERT_NE(bar, nullptr) << name;
        // The percentage is a tenth of the attribute in whole numbers and never below 1: 237 gives
        // 23, and 5 would give 0 but shows 1.
        EXPECT_FLOAT_EQ(bar->getPercent(), static_cast<float>(std::max(attribute / 10, 1))) << name;
    }

    // The way back needs no button; a touch anywhere on the back is enough, here its middle.
    press(back);
    runFrames(30);
    EXPECT_TRUE(front->isVisible());
    EXPECT_TRUE(front->isEnabled());
    EXPECT_FLOAT_EQ(front->getScaleX(), 1);
    EXPECT_FALSE(back->isVisible());
}

TEST_F(ShopSceneTest, TheReturnButtonLeadsHome) {
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    press(find(shop->getRoot(), "return"));
    runFrames(1);
    EXPECT_NE(runningScreen<MainScene>(), nullptr);
}

TEST_F(ShopSceneTest, TheFirstGuidedVisitPointsAtThePartsCounterOnce) {
    // The flag is raised while weapon 1 has no complete set of parts, so this visit explains the
    // counter and does not start the combine step.
    game.setNeedLead(true);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    ng::Node* ring = ringOn(shop->cardFront(1));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getLocalZOrder(), 2000);
    ng::Widget* counter = on(shop, 1, "partsNumber");
    EXPECT_EQ(ring->getPosition(), counter->getPosition());
    expectGuideRingRule(*ring, *counter, [this] { runFrames(1); });
    // The hint stands on the card, clear of the counter and the description.
    ng::Label* hint = hintOn(shop->cardFront(1), kPartsHint);
    ASSERT_NE(hint, nullptr);
    for (const char* name : {"partsNumber", "skill_des", "Button_buy", "Button_equipBy"}) {
        EXPECT_FALSE(hint->getBoundingBox().intersectsRect(on(shop, 1, name)->getBoundingBox()))
            << name;
    }
    // The card's own coordinates start at 0, as do those of the hint's box, its child. Both points
    // use a height of 0, so this checks the left and right edges and not the height.
    ng::Rect card{0, 0, shop->cardFront(1)->getContentSize().width,
                  shop->cardFront(1)->getContentSize().height};
    EXPECT_TRUE(card.containsPoint({hint->getBoundingBox().getMinX(), 0}) &&
                card.containsPoint({hint->getBoundingBox().getMaxX(), 0}))
        << "the hint stays on the card";
    // The visit uses up the flag and records the place as seen. The shop stays open to every
    // touch, as no blocker is set up.
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_TRUE(game.isGotoShop(ShopScene::kPartsHintPlace));
    EXPECT_EQ(shop->getRoot()->getChildByTag(ShopScene::kBlockerTag), nullptr);
    for (int weapon = 2; weapon <= ShopScene::kWeapons; ++weapon) {
        EXPECT_EQ(ringOn(shop->cardFront(weapon)), nullptr);
    }

    // With the flag raised again, the recorded place is all that can hold the hint back on the
    // second visit.
    game.setNeedLead(true);
    ShopScene* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ringOn(again->cardFront(1)), nullptr) << "the hint is shown once";
}

// The parts-complete notice leads into the guided combine step, which leads into the guided
// equip step; behind each, the grey blocker keeps every other button out of reach.
TEST_F(ShopSceneTest, TheNoticeLeadsThroughTheGuidedCombineAndEquipSteps) {
    // A plain scene with one layer stands in for wherever the player is when the last part
    // arrives; the notice is added to that layer.
    ng::Scene* scene = ng::Scene::create();
    ng::Layer* before = ng::Layer::create();
    scene->addChild(before);
    runScene(scene);
    // Weapon 2 is owned and there is gold to spend, so its level-up button would work if a touch
    // reached it. Without this, the check of the blocker further down would prove nothing.
    game.setUserWeaponLevel(2, 1);
    game.setUserGold(5000);
    WeaponParts::getInstance()->setWeaponParts(1, 20, before);
    ng::Widget* noticeButton = nullptr;
    for (ng::Node* child : before->getChildren()) {
        // The notice's button is picked out by its z order. If there is none, the pointer stays
        // null and press() reports it.
        if (child->getLocalZOrder() == PartsNotice::kButtonZOrder) {
            noticeButton = dynamic_cast<ng::Widget*>(child);
        }
    }
    press(noticeButton);
    ShopScene* shop = runningScreen<ShopScene>();
    ASSERT_NE(shop, nullptr);
    ng::Widget* root = shop->getRoot();

    // The combine step: a raised copy of the hidden combine button.
    auto* copy = dynamic_cast<ng::Widget*>(root->getChildByTag(ShopScene::kGuideCopyTag));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(root->getChildByTag(ShopScene::kBlockerTag), nullptr);
    EXPECT_EQ(copy->getName(), "Button_buy");
    EXPECT_FALSE(on(shop, 1, "Button_buy")->isVisible());
    // The copy has to lie exactly over the button it stands for, or the player would see it jump
    // when the step begins and ends.
    EXPECT_EQ(centreOnScreen(*copy), centreOnScreen(*on(shop, 1, "Button_buy")));
    ASSERT_NE(ringOn(copy), nullptr);
    expectGuideRingRule(*ringOn(copy), *copy, [this] { runFrames(1); });
    press(on(shop, 2, "Button_levelup"));
    press(find(root, "return"));
    runFrames(1);
    // Comparing with the pointer from before shows that the return button did not lead away and
    // that the shop was not opened anew.
    ASSERT_EQ(runningScreen<ShopScene>(), shop) << "the blocker swallows every other touch";
    EXPECT_EQ(game.getUserWeaponLevel(2), 1);

    press(copy);
    EXPECT_EQ(game.getUserWeaponLevel(1), 1);
    // Combining passes the guide on: its own flag goes down and the flag of the equip step goes
    // up, without the shop being reopened.
    EXPECT_FALSE(game.isNeedLead());
    EXPECT_TRUE(game.isNeedLeadEquip());

    // The equip step: a raised copy of the hidden first card.
    copy = dynamic_cast<ng::Widget*>(root->getChildByTag(ShopScene::kGuideCopyTag));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "bg_1");
    EXPECT_FALSE(shop->cardFront(1)->isVisible());
    ASSERT_NE(root->getChildByTag(ShopScene::kBlockerTag), nullptr);
    // No ring on the screen goes round a whole card, so it must keep off the card's labels
    // some other way.
    ASSERT_NE(ringOn(copy), nullptr);
    expectGuideRingRule(*ringOn(copy), *copy, [this] { runFrames(1); });
    // Card 2 is owned and would be equipped by this touch, so a current weapon of 0 shows that the
    // blocker still holds.
    press(shop->cardFront(2));
    EXPECT_EQ(game.getCurWeapon(), 0);
    press(copy);
    EXPECT_EQ(game.getCurWeapon(), 1);
    EXPECT_FALSE(game.isNeedLeadEquip());
    // Ending the step has to take away the copy and the blocker and bring back the real card; a
    // leftover of either would cover the shop.
    EXPECT_EQ(root->getChildByTag(ShopScene::kGuideCopyTag), nullptr);
    EXPECT_EQ(root->getChildByTag(ShopScene::kBlockerTag), nullptr);
    EXPECT_TRUE(shop->cardFront(1)->isVisible());
    EXPECT_TRUE(on(shop, 1, "Image_equip")->isVisible());

    press(shop->cardFront(2));
    EXPECT_EQ(game.getCurWeapon(), 2) << "the other cards answer again";
}

// A touch on the copy toggles the weapon just as one on the card does, so a weapon already
// equipped comes off. The step must end all the same, or its flag would bring it back on the next
// visit.
TEST_F(ShopSceneTest, TheGuidedEquipStepUnequipsAFirstWeaponAlreadyEquipped) {
    game.setUserWeaponLevel(1, 3);
    game.setCurWeapon(1);
    game.setNeedLeadEquip(true);
    ShopScene* shop = open();
    ASSERT_NE(shop, nullptr);
    auto* copy =
        dynamic_cast<ng::Widget*>(shop->getRoot()->getChildByTag(ShopScene::kGuideCopyTag));
    ASSERT_NE(copy, nullptr);
    press(copy);
    EXPECT_EQ(game.getCurWeapon(), 0);
    EXPECT_FALSE(game.isNeedLeadEquip());
    EXPECT_FALSE(on(shop, 1, "Image_equip")->isVisible());
}

// A guided step whose button cannot be pressed would trap the player behind the blocker.
TEST_F(ShopSceneTest, AGuidedStepOnACardThatCannotTakeItLeavesTheShopUsable) {
    struct Case {
        const char* what;
        bool lead;
        int ownedLevel;
        bool blocked;  // the equip step is shown
    };
    // The equip flag is raised in all three cases. With weapon 1 at level 0 neither step can be
    // carried out, so none is shown. At level 2 there is nothing left to combine, and the equip
    // step comes up in its place.
    const Case cases[] = {
        {"combine step, parts missing", true, 0, false},
        {"equip step, weapon not owned", false, 0, false},
        {"combine step, weapon already owned", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.setUserWeaponLevel(1, c.ownedLevel);
        game.setNeedLead(c.lead);
        game.setNeedLeadEquip(true);
        ShopScene* shop = open();
        ASSERT_NE(shop, nullptr);
        ng::Node* copy = shop->getRoot()->getChildByTag(ShopScene::kGuideCopyTag);
        EXPECT_EQ(shop->getRoot()->getChildByTag(ShopScene::kBlockerTag) != nullptr, c.blocked);
        // Both steps use the same tag for their copy, so the name decides: "bg_1" is the card of
        // the equip step, while the combine step's copy is called "Button_buy".
        EXPECT_EQ(copy != nullptr && copy->getName() == "bg_1", c.blocked);
    }
}

}  // namespace

}  // namespace nestguard
