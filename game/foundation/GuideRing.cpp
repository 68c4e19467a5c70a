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

// Where a ring round `target` may go, in screen points.
struct Room {
    ng::Vec2 halfBox;  // the target's half sides
    ng::Vec2 most;     // the clear middle's largest semi-axes that keep the glow on the
                       // screen at the pulse's height
};

Room roomAround(const ng::Node& target) {
    ng::Size size = target.getContentSize();
    ng::Vec2 targetScale = worldScale(target);
    ng::Vec2 centre = target.convertToWorldSpace({size.width / 2, size.height / 2});
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    float reach = GuideRing::kOuterFraction / GuideRing::kInnerFraction * GuideRing::kPulseScale;
    return {{size.width * targetScale.x / 2, size.height * targetScale.y / 2},
            {std::max(0.0f, std::min(centre.x, screen.width - centre.x) / reach),
             std::max(0.0f, std::min(centre.y, screen.height - centre.y) / reach)}};
}

// Gives `ring` a clear middle of the semi-axes `axes` (screen points), names it and starts
// its pulse.
void shape(ng::Node& ring, ng::Vec2 axes) {
    ring.setName(GuideRing::kName);
    float half = ring.getContentSize().width / 2 * GuideRing::kInnerFraction;
    ng::Vec2 parentScale = worldScale(*ring.getParent());
    ring.setScaleX(axes.x / half / parentScale.x);
    ring.setScaleY(axes.y / half / parentScale.y);
    auto* pulse = ng::ScaleBy::create(GuideRing::kPulseSeconds, GuideRing::kPulseScale);
    ring.runAction(ng::RepeatForever::create(ng::Sequence::create({pulse, pulse->reverse()})));
}

}  // namespace

ng::Node* GuideRing::around(ng::Node& parent, const ng::Node& target, ng::Vec2 at, int z) {
    ng::ImageView* ring = ng::ImageView::create("guangquan.png");
    ring->setPosition(at);
    parent.addChild(ring, z);
    fit(*ring, target);
    return ring;
}

ng::Node* GuideRing::behind(ng::Node& target) {
    ng::ImageView* ring = ng::ImageView::create("guangquan.png");
    ng::Size size = target.getContentSize();
    ring->setPosition({size.width / 2, size.height / 2});
    target.addChild(ring, kBehindZOrder);
    Room room = roomAround(target);
    if (ring->getContentSize().width > 0) {
        shape(*ring,
              {std::min(room.halfBox.x, room.most.x), std::min(room.halfBox.y, room.most.y)});
    }
    return ring;
}

void GuideRing::fit(ng::Node& ring, const ng::Node& target) {
    ring.setName(kName);
    if (ring.getContentSize().width <= 0 || ring.getParent() == nullptr) {
        return;
    }
    Room room = roomAround(target);
    // At least the smallest ellipse round the box, which has its half sides times the square
    // root of two; where the screen cuts one axis short, the other grows to take the corners
    // in.
    ng::Vec2 axes = room.halfBox * std::sqrt(2.0f);
    if (axes.y > room.most.y - kClearance) {
        axes.y = room.most.y - kClearance;
        axes.x = room.halfBox.x / std::sqrt(std::max(1e-3f, 1 - square(room.halfBox.y / axes.y)));
    } else if (axes.x > room.most.x - kClearance) {
        axes.x = room.most.x - kClearance;
        axes.y = room.halfBox.y / std::sqrt(std::max(1e-3f, 1 - square(room.halfBox.x / axes.x)));
    }
    axes += ng::Vec2{kClearance, kClearance};
    shape(ring, {std::min(axes.x, room.most.x), std::min(axes.y, room.most.y)});
}

}  // namespace nestguard
