#include "game/foundation/Wallet.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/scene/Node.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/PlayerProfile.h"

namespace nestguard {

Wallet* Wallet::getInstance() {
    return &ng::ServiceSlot<Wallet>::current();
}

namespace {

// The diamonds the dialog asks for, within the int limit however large the price.
int diamondsAsked(int forGold, int diamond) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(forGold) + diamond,
                                                std::numeric_limits<int>::max()));
}

}  // namespace

bool Wallet::costGold(ng::Node* host, int cost, const ShortfallDialog& ask,
                      std::function<void()> onCovered) {
    return costGoldAndDiamond(host, cost, 0, ask, std::move(onCovered));
}
// Nothing is charged until the whole price is sure to be paid: both balances suffice, or the
// player agrees in the dialog to a diamond amount that includes the diamond part of the price.
bool Wallet::costGoldAndDiamond(ng::Node* host, int gold, int diamond, const ShortfallDialog& ask,
                                std::function<void()> onCovered) {
    PlayerProfile& profile = *PlayerProfile::getInstance();
    if (gold < 0 || diamond < 0) {
        ng::log("costGold: a price below zero (%d gold, %d diamonds) is no price; nothing charged",
                gold, diamond);
        return false;
    }
    if (profile.getUserDiamond() < diamond) {
        showShortOfDiamonds(host, diamond - profile.getUserDiamond());
        return false;
    }
    int held = profile.getUserGold();
    if (held >= gold) {
        ng::SettingsStore::Batch payment;
        // A part of the price that is zero leaves its balance unwritten.
        if (diamond > 0) {
            costDiamond(host, diamond);
        }
        if (gold > 0) {
            profile.setUserGold(held - gold);
        }
        return true;
    }
    int shortfall = gold - held;
    int diamonds = shortfall / kGoldPerDiamond + (shortfall % kGoldPerDiamond != 0 ? 1 : 0);
    if (host == nullptr) {
        ng::log("costGold: gold short by %d but no screen to ask on; nothing charged", shortfall);
        return false;
    }
    // A second finger on the same button asks nothing more: one dialog, one purchase.
    if (host->getChildByName(kShortfallDialogName) != nullptr) {
        return false;
    }
    if (ng::Node* dialog =
            ask ? ask(diamondsAsked(diamonds, diamond), std::move(onCovered)) : nullptr) {
        dialog->setName(kShortfallDialogName);
        host->addChild(dialog);
    }
    return false;
}
bool Wallet::costDiamond(ng::Node* host, int cost) {
    if (cost < 0) {
        ng::log("costDiamond: a price below zero (%d) is no price; nothing charged", cost);
        return false;
    }
    PlayerProfile& profile = *PlayerProfile::getInstance();
    int diamond = profile.getUserDiamond();
    if (diamond < cost) {
        showShortOfDiamonds(host, cost - diamond);
        return false;
    }
    profile.setUserDiamond(diamond - cost);
    return true;
}
void Wallet::showShortOfDiamonds(ng::Node* host, int missing) {
    if (host == nullptr) {
        return;
    }
    FloatingMessages::getInstance()->showMessage(host, GbkMessages::kShortOfDiamonds, missing);
}

}  // namespace nestguard
