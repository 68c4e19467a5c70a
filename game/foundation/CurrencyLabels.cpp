/*
 * Copies the profile's gold and diamond balances into two bitmap-font labels, looking each one up
 * by name inside its named panel at every call, so that no widget pointer is kept between frames.
 */
#include "game/foundation/CurrencyLabels.h"

#include <string>

#include "engine/ui/Helper.h"
#include "engine/ui/TextBMFont.h"
#include "game/foundation/PlayerProfile.h"

namespace nestguard {

namespace {

void showBalance(ng::Node* root, const char* panel, const char* label, int amount) {
    auto* text = dynamic_cast<ng::TextBMFont*>(
        ng::Helper::seekWidgetByName(ng::Helper::seekWidgetByName(root, panel), label));
    // A widget of another type casts to null and is left alone.
    if (text != nullptr) {
        text->setString(std::to_string(amount));
    }
}

}  // namespace

void CurrencyLabels::refresh(ng::Node* root) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    showBalance(root, "gold", "label_gold", resources->getUserGold());
    showBalance(root, "diamond", "label_diamond", resources->getUserDiamond());
}

}  // namespace nestguard
