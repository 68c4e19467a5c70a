#pragma once

namespace ng {
class Node;
}

namespace nestguard {

// The parts the player collects towards a weapon not owned yet, kept in the profile.
class WeaponParts {
public:
    // The current instance: the one the game's services own while they live.
    static WeaponParts* getInstance();

    // Parts weapon type 1..4 needs: 20, 30, 60, 120 (0 for other types).
    int getWeaponTotalParts(int weapon);
    // The parts collected; an owned weapon reads as complete whatever is stored.
    int getWeaponParts(int weapon);
    // Stores the count; when it completes the first weapon's set (exactly its 20th part) and
    // `host` is given, shows the parts-complete notice over `host`.
    void setWeaponParts(int weapon, int parts, ng::Node* host);
    // A part the player cannot use any more (the weapon is owned or its set complete) is paid
    // in gold instead.
    static constexpr int kPartAsGold = 2000;
    // One more part of `weapon`, or kPartAsGold gold when it is of no use; true for the gold.
    // `host` as for setWeaponParts.
    bool addWeaponPartOrGold(int weapon, ng::Node* host);
};

}  // namespace nestguard
