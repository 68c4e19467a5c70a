#pragma once

#include <functional>

namespace ng {
class Node;
}

namespace nestguard {

// The player's payments from the profile's gold and diamonds. Nothing is charged until the
// whole price is sure to be paid.
class Wallet {
public:
    // The current instance: the one the game's services own while they live.
    static Wallet* getInstance();

    // Makes the dialog offering to cover a gold shortfall with `diamonds` diamonds; once the
    // player accepts and the diamonds are taken it runs `onCovered`. Null when it cannot be
    // made. The screen that sells hands this over, so that the wallet knows no screen.
    using ShortfallDialog = std::function<ng::Node*(int diamonds, std::function<void()> onCovered)>;

    // Pays `cost` gold. When the gold falls short, nothing is charged: the dialog `ask` makes
    // (for the shortfall in diamonds, 400 gold each, rounded up) is added to `host`, and false
    // tells the caller to do nothing more; `onCovered` is the purchase, run by the dialog once
    // the player accepts and the diamonds are taken. On true the caller makes the purchase
    // itself and `onCovered` never runs.
    bool costGold(ng::Node* host, int cost, const ShortfallDialog& ask,
                  std::function<void()> onCovered);
    // Pays `gold` gold and `diamond` diamonds together or nothing at all: false, charging
    // nothing, when the diamonds fall short. When only the gold falls short, the shortfall
    // dialog asks for the gold's shortfall in diamonds plus `diamond`, and false tells the
    // caller to do nothing more; `onCovered` runs once the player accepts and is charged.
    bool costGoldAndDiamond(ng::Node* host, int gold, int diamond, const ShortfallDialog& ask,
                            std::function<void()> onCovered);
    // Pays `cost` diamonds; false, charging nothing, when the balance is short, and then a
    // floating message over `host` (when given) says how many diamonds are missing.
    // A price below zero is refused, as are the payments above.
    bool costDiamond(ng::Node* host, int cost);
    static constexpr int kGoldPerDiamond = 400;
    // The name of the shortfall dialog on its host; while one is open no other is added.
    static constexpr const char* kShortfallDialogName = "shortfallDialog";

private:
    void showShortOfDiamonds(ng::Node* host, int missing);
};

}  // namespace nestguard
