#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace nestguard {

class BattleBackground;

// The darkness over the units: laid only over the boxes that the background measured and gave
// back to its plain picture (joined where they overlap, so that no pixel is darkened twice),
// since everywhere else the background's own picture already carries it. The whole darkness
// when the background measured nothing.
class DarkVeil : public ng::Node {
public:
    // `darkness` placed in this node's space.
    static DarkVeil* create(ng::Node* darkness, BattleBackground* background);
    using ng::Node::init;
    bool init(ng::Node* darkness, BattleBackground* background);

protected:
    void draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld, std::uint8_t opacity,
              ng::Color3B color) override;

private:
    ng::RefPtr<ng::Node> darkness_;
    ng::RefPtr<BattleBackground> background_;
};

}  // namespace nestguard
