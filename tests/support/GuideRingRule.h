#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/foundation/GuideRing.h"

namespace nestguard {

// The rule every guide ring keeps all through its pulse (`step` runs one frame; a second of
// frames is looked at): its glow stays on the screen, and it crosses none of its target's
// labels. Either the whole box of the target lies in the ring's clear middle, or, for a target
// too big for that, the ring is drawn beneath the target and its glow shows past each of the
// target's four sides.
inline void expectGuideRingRule(const ng::Node& ring, const ng::Node& target,
                                const std::function<void()>& step) {
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    for (int frame = 0; frame < 60; ++frame, step()) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ng::Size own = ring.getContentSize();
        ng::Vec2 centre = ring.convertToWorldSpace({own.width / 2, own.height / 2});
        ng::Vec2 right = ring.convertToWorldSpace({own.width, own.height / 2}) - centre;
        ng::Vec2 top = ring.convertToWorldSpace({own.width / 2, own.height}) - centre;
        float across = std::hypot(right.x, right.y);
        float up = std::hypot(top.x, top.y);
        float outerX = across * GuideRing::kOuterFraction;
        float outerY = up * GuideRing::kOuterFraction;
        EXPECT_TRUE(centre.x - outerX >= -0.5f && centre.x + outerX <= screen.width + 0.5f &&
                    centre.y - outerY >= -0.5f && centre.y + outerY <= screen.height + 0.5f)
            << "the ring's glow reaches (" << centre.x - outerX << ", " << centre.y - outerY
            << ")-(" << centre.x + outerX << ", " << centre.y + outerY << "), off the screen";
        ng::Size size = target.getContentSize();
        if (ring.getParent() == &target && ring.getLocalZOrder() < 0) {
            ng::Vec2 low = target.convertToWorldSpace({0, 0});
            ng::Vec2 high = target.convertToWorldSpace({size.width, size.height});
            EXPECT_TRUE(centre.x - outerX < low.x && centre.x + outerX > high.x &&
                        centre.y - outerY < low.y && centre.y + outerY > high.y)
                << "the ring beneath the target shows only inside (" << centre.x - outerX << ", "
                << centre.y - outerY << ")-(" << centre.x + outerX << ", " << centre.y + outerY
                << "), not past each side of (" << low.x << ", " << low.y << ")-(" << high.x << ", "
                << high.y << ")";
            continue;
        }
        for (ng::Vec2 corner : {ng::Vec2{0, 0}, ng::Vec2{size.width, 0}, ng::Vec2{0, size.height},
                                ng::Vec2{size.width, size.height}}) {
            ng::Vec2 at = target.convertToWorldSpace(corner) - centre;
            float dx = at.x / (across * GuideRing::kInnerFraction);
            float dy = at.y / (up * GuideRing::kInnerFraction);
            EXPECT_LE(dx * dx + dy * dy, 1.0f) << "the target's corner (" << at.x + centre.x << ", "
                                               << at.y + centre.y << ") is under the ring";
        }
    }
}

}  // namespace nestguard
