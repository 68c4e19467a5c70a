/*
 * Gives a shop screen its layout, live balances and helpers that find widgets by name on each
 * call. initShop() sets `root` and starts the frame updates, update() refreshes the labels under
 * it, and onExit() takes it down and clears it. The setters for visibility, text and price skip a
 * widget that isn't found, so a layout lacking one still works.
 */
#include "game/shops/ShopScreen.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Label.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/CurrencyLabels.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/GameText.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/ScreenNavigator.h"

namespace nestguard {

namespace {

constexpr float kHintFontSize = 25;

}  // namespace

bool ShopScreen::initShop(const std::string& layoutFile) {
    root = ScreenLayout::load(this, layoutFile);
    if (root == nullptr) {
        return false;
    }
    ng::Widget* back = ng::Helper::seekWidgetByName(root->getChildByName("bg"), "return");
    if (back == nullptr) {
        // A missing return button is only logged: initShop() still succeeds, and the screen opens
        // without that way home.
        ng::log("shop: the layout %s has no \"bg\"/\"return\"", layoutFile.c_str());
    } else {
        back->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType type) { returnCallback(sender, type); });
    }
    scheduleUpdate();
    return true;
}

int ShopScreen::rollPercent() {
    return ng::RandomSource::getInstance().below(100);
}

void ShopScreen::update(float /*dt*/) {
    if (root != nullptr) {
        CurrencyLabels::refresh(root);
    }
}

void ShopScreen::onExit() {
    ng::Layer::onExit();
    if (root != nullptr) {
        root->removeFromParentAndCleanup(true);
        // Cleared so that update() and a second onExit() skip the removed layout.
        root = nullptr;
    }
}

void ShopScreen::returnCallback(ng::Ref* /*sender*/, ng::TouchEventType type) {
    ButtonFeel::tap(type, [] { ScreenNavigator::current().showHome(); });
}

ng::Widget* ShopScreen::child(ng::Node* parent, const char* name) {
    return ng::Helper::seekWidgetByName(parent, name);
}

void ShopScreen::setShown(ng::Node* parent, const char* name, bool shown) {
    if (ng::Widget* found = child(parent, name)) {
        found->setVisible(shown);
    }
}

void ShopScreen::setLabel(ng::Node* parent, const char* name, const std::string& text) {
    ng::Widget* label = child(parent, name);
    // Text is set only on these two label classes; a missing widget or one of another class fails
    // both casts and is left alone.
    if (auto* bitmap = dynamic_cast<ng::TextBMFont*>(label)) {
        bitmap->setString(text);
    } else if (auto* plain = dynamic_cast<ng::Text*>(label)) {
        plain->setString(text);
    }
}

std::string ShopScreen::fromGbk(const char* gbk) {
    return GameText::shownGbk(gbk);
}

void ShopScreen::showNameAndSkill(ng::Node* page, const WeaponMessage& record) {
    std::string name = GameText::shownGbk(record.name.c_str());
    std::string skill = GameText::shownGbk(record.descrip.c_str());
    // "name" is sought inside "Image_lvl_name" rather than the whole page, where the depth-first
    // search could meet another widget of that name first.
    setLabel(child(page, "Image_lvl_name"), "name", name);
    setLabel(page, "skill_des", skill);
}

void ShopScreen::showPrice(ng::Widget* button, int price, bool inGold) {
    // Both pictures are set on each call, so a button that changes currency doesn't keep the old
    // one.
    setShown(button, "coin", inGold);
    setShown(button, "diamond", !inGold);
    setLabel(button, "value", std::to_string(price));
}

void ShopScreen::addHint(ng::Node* host, const char* message, float scale, ng::Vec2 at) {
    ng::Label* hint = ng::Label::createWithSystemFont(fromGbk(message), kGameFont, kHintFontSize);
    hint->setScale(scale);
    hint->setColor(ng::Color3B::kYellow);
    // `at` is in the host's own coordinates, and `host` must not be null.
    hint->setPosition(at);
    host->addChild(hint);
}

}  // namespace nestguard
