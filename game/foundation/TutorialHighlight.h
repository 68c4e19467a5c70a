#pragma once

namespace ng {
class Node;
class Widget;
}  // namespace ng

namespace nestguard {

// A guided step: a grey blocker swallows every touch but on the one button the player is
// meant to press, which is raised above it and circled by a pulsing ring.
class TutorialHighlight {
public:
    static constexpr int kBlockerZOrder = 1000;

    // A guided step is shown while the tutorial runs and the step is not yet done.
    static bool isDue(bool stepDone);
    // `blockerTag` tags the blocker (-1: none); `raise` lifts the target's z-order.
    // Returns the ring.
    static ng::Node* show(ng::Widget* root, ng::Widget* target, int blockerTag = -1,
                          int raise = 1000);
};

}  // namespace nestguard
