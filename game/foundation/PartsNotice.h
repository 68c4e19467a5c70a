#pragma once

namespace ng {
class Node;
}

namespace nestguard {

// The notice that the first weapon's set of parts is complete: a grey blocker that swallows
// every touch meant for the screen below, a rotating burst of light behind the shotgun's part
// badge, the congratulation and a button that leads to the weapon shop's guided combine step.
// It stays until the player leaves through its button.
class PartsNotice {
public:
    static constexpr int kBlockerZOrder = 1000;
    static constexpr int kButtonZOrder = 1004;

    // Builds the notice over `host`, centred in its content size.
    static void show(ng::Node* host);
};

}  // namespace nestguard
