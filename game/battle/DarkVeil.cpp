/*
 * Draws the darkness once inside each box the background returns, or once unclipped when there is
 * no background or no measurement.
 */
#include "game/battle/DarkVeil.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattleBackground.h"

namespace nestguard {

DarkVeil* DarkVeil::create(ng::Node* darkness, BattleBackground* background) {
    return ng::createInitialized<DarkVeil>(darkness, background);
}

bool DarkVeil::init(ng::Node* darkness, BattleBackground* background) {
    if (!ng::Node::init() || darkness == nullptr) {
        return false;
    }
    darkness_ = darkness;
    // The same node may be visited many times in one frame, once for each box, so its drawing is
    // cached.
    darkness_->setCachedDrawing(true);
    background_ = background;
    return true;
}

void DarkVeil::draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld,
                    std::uint8_t opacity, ng::Color3B color) {
    std::optional<std::vector<ng::Rect>> units =
        background_ ? background_->unitBoxes(renderer) : std::nullopt;
    // An empty list differs from no list: it draws no darkness at all.
    if (!units) {
        darkness_->visit(renderer, toWorld, opacity, color);
        return;
    }
    for (const ng::Rect& box : *units) {
        renderer.beginClip(box);
        darkness_->visit(renderer, toWorld, opacity, color);
        renderer.endClip();
    }
}

}  // namespace nestguard
