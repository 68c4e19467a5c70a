/*
 * Puts a chest button, a discount shop button and a close button on screen and sends the player on
 * through ScreenNavigator. init stores the loaded layout in root first, because wiring the
 * buttons, drawing the lock and placing the guide all search below it. The three steps after that
 * don't depend on each other. The game level in PlayerProfile is read twice: at init for the lock,
 * and again at the press, where it decides whether the shop opens.
 */
#include "game/shops/ChoseShop.h"

#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/TutorialHighlight.h"
#include "game/shops/Discount.h"

namespace nestguard {

namespace {

constexpr int kLockFontSize = 20;

void open(ScreenNavigator::Shop shop) {
    ScreenNavigator::current().openShop(shop);
}

}  // namespace

ng::Scene* ChoseShop::createScene() {
    return createSceneWith<ChoseShop>();
}

ChoseShop* ChoseShop::create() {
    return ng::createInitialized<ChoseShop>();
}

bool ChoseShop::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    root = ScreenLayout::load(this, "chose.json");
    if (root == nullptr) {
        return false;
    }
    connectButtons();
    showShopLock();
    showGuidedStep();
    return true;
}

void ChoseShop::showShopLock() {
    if (ng::Widget* lock = ng::Helper::seekWidgetByName(root, "lock")) {
        // Level 12 still shows the lock, level 13 hides it. This is just the picture: shopCallback
        // makes its own check of the level.
        lock->setVisible(PlayerProfile::getInstance()->getUserGameLevel() < kShopLevel);
    }
}

void ChoseShop::connectButtons() {
    // Takes the handler as a member pointer, so one lambda serves all three buttons. A name the
    // layout lacks is logged and the other buttons still work.
    auto connect = [this](const char* name,
                          void (ChoseShop::*handler)(ng::Ref*, ng::TouchEventType)) {
        if (ng::Widget* button = ng::Helper::seekWidgetByName(root, name)) {
            button->addTouchEventListener([this, handler](ng::Ref* sender, ng::TouchEventType t) {
                (this->*handler)(sender, t);
            });
        } else {
            ng::log("chose.json: no \"%s\"", name);
        }
    };
    connect("close", &ChoseShop::returnCallback);
    connect("chest", &ChoseShop::chestCallback);
    connect("shop", &ChoseShop::shopCallback);
}

// The guide leads to the chests first, then, after the first chapter, to the discount shop.
// With both steps done nothing is covered, so that no guide left on can shut the player in.
void ChoseShop::showGuidedStep() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    // The chest step is tested first, so it wins while both are open. The shop becomes the target
    // once the chest place is marked, and null means that both are.
    const char* target = !resources->isGotoShop(Discount::kChestStepPlace)  ? "chest"
                         : !resources->isGotoShop(Discount::kShopStepPlace) ? "shop"
                                                                            : nullptr;
    if (!resources->isNeedLead() || target == nullptr) {
        return;
    }
    if (ng::Widget* button = ng::Helper::seekWidgetByName(root, target)) {
        guideRing = TutorialHighlight::show(root, button);
    }
}

void ChoseShop::chestCallback(ng::Ref* sender, ng::TouchEventType type) {
    ButtonFeel::press(sender, type, [] { open(ScreenNavigator::Shop::Chests); });
}

void ChoseShop::shopCallback(ng::Ref* sender, ng::TouchEventType type) {
    ButtonFeel::press(sender, type, [this] {
        PlayerProfile* resources = PlayerProfile::getInstance();
        // The level is read at the press, not remembered from init. Below kShopLevel the player
        // stays here and gets a message in place of the shop.
        if (resources->getUserGameLevel() >= kShopLevel) {
            open(ScreenNavigator::Shop::Discounts);
            return;
        }
        std::string text = GameText::shownGbk(GbkMessages::kOpenAfterChapterOne);
        FloatingMessages::getInstance()->showLabel(this, text, ng::Color3B::kRed, kLockFontSize,
                                                   {0, 0});
    });
}

void ChoseShop::returnCallback(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [] { ScreenNavigator::current().showHome(); });
}

}  // namespace nestguard
