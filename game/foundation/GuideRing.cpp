#include "game/foundation/GuideRing.h"

#include <algorithm>
#include <cmath>

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"

namespace nestguard {

namespace {

// Between the target's corners and the ring's clear middle (design points).
constexpr float kClearance = 6;

// How many screen points one point of `node`'s content space takes, across and up.
ng::Vec2 worldScale(const ng::Node& node) {
    ng::Vec2 origin = node.convertToWorldSpace({0, 0});
    ng::Vec2 across = node.convertToWorldSpace({1, 0}) - origin;
    ng::Vec2 up = node.convertToWorldSpace({0, 1}) - origin;
    return {std::hypot(across.x, across.y), std::hypot(up.x, up.y)};
}

float square(float x) {
    return x * x;
}

}  // namespace

ng::Node* GuideRing::around(ng::Node& parent, const ng::Node& target, ng::Vec2 at, int z) {
    ng::ImageView* ring = ng::ImageView::create("guangquan.png");
    ring->setPosition(at);
    parent.addChild(ring, z);
    fit(*ring, target);
    return ring;
}

void GuideRing::fit(ng::Node& ring, const ng::Node& target) {
    ring.setName(kName);
    ng::Size own = ring.getContentSize();
    ng::Node* parent = ring.getParent();
    if (own.width <= 0 || parent == nullptr) {
        return;
    }
    ng::Size size = target.getContentSize();
    ng::Vec2 targetScale = worldScale(target);
    ng::Vec2 centre = target.convertToWorldSpace({size.width / 2, size.height / 2});
    ng::Vec2 halfBox{size.width * targetScale.x / 2, size.height * targetScale.y / 2};
    // The clear middle's semi-axes: at most what keeps the glow on the screen at the pulse's
    // height...
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    float reach = kOuterFraction / kInnerFraction * kPulseScale;
    ng::Vec2 most{std::max(0.0f, std::min(centre.x, screen.width - centre.x) / reach),
                  std::max(0.0f, std::min(centre.y, screen.height - centre.y) / reach)};
    // ...and at least the smallest ellipse round the box, which has its half sides times the
    // square root of two; where the screen cuts one axis short, the other grows to take the
    // corners in.
    ng::Vec2 axes = halfBox * std::sqrt(2.0f);
    if (axes.y > most.y - kClearance) {
        axes.y = most.y - kClearance;
        axes.x = halfBox.x / std::sqrt(std::max(1e-3f, 1 - square(halfBox.y / axes.y)));
    } else if (axes.x > most.x - kClearance) {
        axes.x = most.x - kClearance;
        axes.y = halfBox.y / std::sqrt(std::max(1e-3f, 1 - square(halfBox.x / axes.x)));
    }
    axes += ng::Vec2{kClearance, kClearance};
    float half = own.width / 2 * kInnerFraction;
    float scaleX = std::min(axes.x, most.x) / half;
    float scaleY = std::min(axes.y, most.y) / half;
    ng::Vec2 parentScale = worldScale(*parent);
    ring.setScaleX(scaleX / parentScale.x);
    ring.setScaleY(scaleY / parentScale.y);
    auto* pulse = ng::ScaleBy::create(kPulseSeconds, kPulseScale);
    ring.runAction(ng::RepeatForever::create(ng::Sequence::create({pulse, pulse->reverse()})));
}

}  // namespace nestguard
