#pragma once

#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace nestguard {

// Flat shapes drawn in the node's own space, in the order added: lines, discs, boxes,
// diamonds, triangles and frames, each made of the solid quads every renderer draws.
class LevelMapDrawing : public ng::Node {
public:
    static LevelMapDrawing* create();

    void addLine(ng::Vec2 from, ng::Vec2 to, float width, ng::Color4B color);
    void addDisc(ng::Vec2 centre, float radius, ng::Color4B color);
    void addBox(ng::Rect box, ng::Color4B color);
    // A box's outline, `width` thick, inside the box.
    void addFrame(ng::Rect box, float width, ng::Color4B color);
    void addDiamond(ng::Vec2 centre, float radius, ng::Color4B color);
    // Pointing up, `radius` from the centre to each corner.
    void addTriangle(ng::Vec2 centre, float radius, ng::Color4B color);

protected:
    void draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld, std::uint8_t opacity,
              ng::Color3B color) override;

private:
    struct Quad {
        ng::Vec2 corners[4];
        ng::Color4B color;
    };
    void addQuad(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c, ng::Vec2 d, ng::Color4B color);

    std::vector<Quad> quads;
};

}  // namespace nestguard
