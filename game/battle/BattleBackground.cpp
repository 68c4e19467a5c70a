/*
 * Draws the background in one pass or two, depending on whether darkness is laid. In the dark pass
 * draw() first measures the later siblings through a recorder, then draws the night picture and
 * repaints the plain one clipped to each measured box. The boxes are kept together with the
 * renderer they belong to, and unitBoxes() hands them out only for that same renderer.
 */
#include "game/battle/BattleBackground.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace nestguard {

BattleBackground* BattleBackground::create(ng::Node* plain, ng::Node* background,
                                           ng::Node* darkness, int coverZ) {
    return ng::createInitialized<BattleBackground>(plain, background, darkness, coverZ);
}

bool BattleBackground::init(ng::Node* plain, ng::Node* background, ng::Node* darkness, int coverZ) {
    if (!ng::Node::init() || plain == nullptr || background == nullptr || darkness == nullptr) {
        return false;
    }
    plain_ = plain;
    plain_->setCachedDrawing(true);
    night_ = ng::Node::create();
    night_->addChild(background);
    night_->addChild(darkness);
    night_->setCachedDrawing(true);
    coverZ_ = coverZ;
    return true;
}

std::optional<std::vector<ng::Rect>> BattleBackground::unitBoxes(
    const ng::Renderer& renderer) const {
    if (&renderer != boxesFor_) {
        return std::nullopt;
    }
    return boxes_;
}

void BattleBackground::draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld,
                            std::uint8_t opacity, ng::Color3B color) {
    // Cleared before the choice below, so that leaving by the plain path makes unitBoxes() answer
    // nothing rather than boxes from an earlier drawing.
    boxesFor_ = nullptr;
    // A node without a parent must leave here too, because measureUnits() walks the parent's
    // children.
    if (!dark_ || !renderer.canClip() || getParent() == nullptr) {
        plain_->visit(renderer, toWorld, opacity, color);
        return;
    }
    boxes_ = measureUnits(renderer, toWorld);
    boxesFor_ = &renderer;
    night_->visit(renderer, toWorld, opacity, color);
    for (const ng::Rect& box : boxes_) {
        renderer.beginClip(box);
        plain_->visit(renderer, toWorld, opacity, color);
        renderer.endClip();
    }
}

std::vector<ng::Rect> BattleBackground::measureUnits(const ng::Renderer& renderer,
                                                     const ng::AffineTransform& toWorld) {
    recorder_.measureFor(renderer);
    // toWorld already holds this node's own transform; the inverse takes it out again, since the
    // siblings are placed in the parent's space.
    ng::AffineTransform parentToWorld = toWorld.concat(getNodeToParentTransform().inverse());
    bool after = false;
    for (ng::Node* sibling : getParent()->sortedChildren()) {
        if (sibling == this) {
            after = true;
        } else if (after && sibling->getLocalZOrder() >= coverZ_) {
            break;
        } else if (after) {
            sibling->visit(recorder_, parentToWorld, 255, ng::Color3B::kWhite);
        }
    }
    return recorder_.takeBoxes();
}

}  // namespace nestguard
