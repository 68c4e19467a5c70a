#pragma once

namespace ng {
class Node;
}

namespace nestguard {

// Hands one product of the chest and discount shop to the player: a weapon part, a horn, or
// an amount of diamonds or gold, straight into the profile.
class ProductGrant {
public:
    // What the reward message says about a grant.
    struct Reward {
        // The item given (a weapon part or a horn), -1 for diamonds or gold, 0 for nothing.
        int code = 0;
        int diamonds = 0;
        int gold = 0;
        // A weapon part the player could not use was paid as WeaponParts::kPartAsGold gold.
        bool converted = false;
    };

    // Gives product `code`; a weapon part that completes the first weapon's set shows the
    // parts-complete notice over `partsHost`. A code that names no product gives nothing.
    static Reward grant(int code, ng::Node* partsHost);

private:
    static Reward grantPart(int weapon, ng::Node* partsHost);
    static Reward grantCurrency(int code);
};

}  // namespace nestguard
