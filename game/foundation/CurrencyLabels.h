#pragma once

namespace ng {
class Node;
}

namespace nestguard {

// The gold and diamond counters of the shops, refreshed every frame from the profile.
class CurrencyLabels {
public:
    // Sets "gold"/"label_gold" and "diamond"/"label_diamond" under `root` to the balances.
    static void refresh(ng::Node* root);
};

}  // namespace nestguard
