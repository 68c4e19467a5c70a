/*
 * Turns shapes into solid four-cornered quads and paints them. The add calls work out corners in
 * the node's own space and end in addQuad, which appends to one list; draw walks that list
 * whenever the node is drawn, so a later shape covers an earlier one. Nothing here takes a quad
 * out again.
 */
#include "app/LevelMapDrawing.h"

#include <cmath>
#include <numbers>

#include "engine/base/AffineTransform.h"
#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace nestguard {

namespace {

// Corners of the polygon a disc is drawn as.
constexpr int kDiscCorners = 16;

}  // namespace

LevelMapDrawing* LevelMapDrawing::create() {
    return ng::createInitialized<LevelMapDrawing>();
}

void LevelMapDrawing::addQuad(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c, ng::Vec2 d, ng::Color4B color) {
    quads.push_back({{a, b, c, d}, color});
}

void LevelMapDrawing::addLine(ng::Vec2 from, ng::Vec2 to, float width, ng::Color4B color) {
    ng::Vec2 along = to - from;
    float length = along.length();
    // Two equal points give no direction to widen across; written this way the test also stops a
    // NaN length.
    if (!(length > 0)) {
        return;
    }
    // The line's normal, half the width long: for (10, 0) at width 4 it is (0, 10) * 0.2 = (0, 2).
    ng::Vec2 side = ng::Vec2{-along.y, along.x} * (width / 2 / length);
    addQuad(from - side, to - side, to + side, from + side, color);
}

void LevelMapDrawing::addDisc(ng::Vec2 centre, float radius, ng::Color4B color) {
    auto corner = [&](int i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDiscCorners;
        return centre + ng::Vec2{std::cos(angle), std::sin(angle)} * radius;
    };
    // A fan of quads, each covering two edges of the polygon.
    for (int i = 0; i < kDiscCorners; i += 2) {
        // Steps of two need an even kDiscCorners; at i = 14 the last corner is 16, a full turn,
        // which closes the disc.
        addQuad(centre, corner(i), corner(i + 1), corner(i + 2), color);
    }
}

void LevelMapDrawing::addBox(ng::Rect box, ng::Color4B color) {
    addQuad({box.getMinX(), box.getMinY()}, {box.getMaxX(), box.getMinY()},
            {box.getMaxX(), box.getMaxY()}, {box.getMinX(), box.getMaxY()}, color);
}

void LevelMapDrawing::addFrame(ng::Rect box, float width, ng::Color4B color) {
    float x = box.getMinX();
    float y = box.getMinY();
    float w = box.size.width;
    float h = box.size.height;
    addBox({{x, y}, {w, width}}, color);
    addBox({{x, y + h - width}, {w, width}}, color);
    // The side bars stop short of the other two, so a translucent colour is not laid twice at the
    // corners.
    addBox({{x, y + width}, {width, h - 2 * width}}, color);
    addBox({{x + w - width, y + width}, {width, h - 2 * width}}, color);
}

void LevelMapDrawing::addDiamond(ng::Vec2 centre, float radius, ng::Color4B color) {
    addQuad(centre + ng::Vec2{0, -radius}, centre + ng::Vec2{radius, 0},
            centre + ng::Vec2{0, radius}, centre + ng::Vec2{-radius, 0}, color);
}

void LevelMapDrawing::addTriangle(ng::Vec2 centre, float radius, ng::Color4B color) {
    ng::Vec2 top = centre + ng::Vec2{0, radius};
    ng::Vec2 left = centre + ng::Vec2{-radius * 0.866f, -radius * 0.5f};
    ng::Vec2 right = centre + ng::Vec2{radius * 0.866f, -radius * 0.5f};
    // The doubled corner folds the quad into a triangle.
    addQuad(left, right, top, top, color);
}

void LevelMapDrawing::draw(ng::Renderer& renderer, const ng::AffineTransform& toWorld,
                           std::uint8_t opacity, ng::Color3B /*color*/) {
    for (const Quad& quad : quads) {
        ng::Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = toWorld.apply(quad.corners[i]);
        }
        ng::Color4B color = quad.color;
        // Both run from 0 to 255: alpha 170 at opacity 128 gives 85.
        color.a = static_cast<std::uint8_t>(color.a * opacity / 255);
        renderer.drawSolid(corners, color);
    }
}

}  // namespace nestguard
