#pragma once

#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BoxRecorder.h"
#include "engine/scene/Node.h"

namespace nestguard {

// The field's background, and while the field is dark the background with the darkness laid
// into it, each one picture made at its first drawing. While dark, what is drawn after it and
// beneath the darkness (the units) is measured first; the plain background is drawn back into
// those boxes only, so that DarkVeil darkens them once with the units on them, and the
// darkness costs nothing elsewhere. A back end that cannot clip gets the plain background and
// the whole darkness.
class BattleBackground : public ng::Node {
public:
    // `plain` and `night` (the background again, and the darkness) placed in this node's
    // space; `coverZ`: the depth of the darkness among this node's siblings.
    static BattleBackground* create(ng::Node* plain, ng::Node* background, ng::Node* darkness,
                                    int coverZ);
    using ng::Node::init;
    bool init(ng::Node* plain, ng::Node* background, ng::Node* darkness, int coverZ);

    // Whether the darkness lies over the field (DarkCover says).
    void setDark(bool dark) { dark_ = dark; }
    bool isDark() const { return dark_; }
    // The boxes of the units that the last drawing with `renderer` gave back to the plain
    // background, in design points; nothing when it laid no darkness of its own.
    std::optional<std::vector<ng::Rect>> unitBoxes(const ng::Renderer& renderer) const;

protected:
    void draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld, std::uint8_t opacity,
              ng::Color3B color) override;

private:
    // Where the siblings drawn between this node and the darkness land with `renderer`.
    std::vector<ng::Rect> measureUnits(const ng::Renderer& renderer,
                                       const ng::AffineTransform& toWorld);

    ng::RefPtr<ng::Node> plain_;
    ng::RefPtr<ng::Node> night_;
    int coverZ_ = 0;
    bool dark_ = true;
    ng::BoxRecorder recorder_;
    std::vector<ng::Rect> boxes_;
    // The back end `boxes_` were measured for; compared, never used.
    const ng::Renderer* boxesFor_ = nullptr;
};

}  // namespace nestguard
