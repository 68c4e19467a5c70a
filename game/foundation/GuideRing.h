#pragma once

#include "engine/base/Vec2.h"

namespace ng {
class Node;
}  // namespace ng

namespace nestguard {

// The pulsing ring of a guided step ("guangquan.png"): drawn round the whole box of what it
// points at, so that it crosses none of its labels, and at its largest pulse still on the
// screen. Where the two cannot both hold (a target at the screen's edge) the screen wins.
class GuideRing {
public:
    static constexpr const char* kName = "guideRing";
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.5f;
    // The picture's clear middle and the reach of its glow, as fractions of its half width.
    static constexpr float kInnerFraction = 0.74f;
    static constexpr float kOuterFraction = 1.0f;
    // A ring drawn beneath its target: before the target itself.
    static constexpr int kBehindZOrder = -1;

    // A ring added to `parent` at z-order `z`, on the point `at` of the parent's space (the
    // middle of `target`), sized to go round `target`, named kName and pulsing.
    static ng::Node* around(ng::Node& parent, const ng::Node& target, ng::Vec2 at, int z);
    // Sizes a ring of that picture (anchored at its centre, already added to its parent and
    // placed on the middle of `target`) to go round `target`, names it kName and starts its
    // pulse.
    static void fit(ng::Node& ring, const ng::Node& target);
    // A ring added to `target` beneath it, on its middle, for a target too big for any ring
    // on the screen to go round: its clear middle reaches the target's sides as far as the
    // screen allows, so that its glow shows round the target's edges and the target's labels
    // are all drawn over it.
    static ng::Node* behind(ng::Node& target);
};

}  // namespace nestguard
