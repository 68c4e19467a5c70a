/*
 * Lets a test check draw calls without looking at pixels. Both overrides append a copy of their
 * arguments in call order, and the lists grow until the test clears them. Quads and solids are
 * kept apart, so the order between the two kinds is not recorded.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"

namespace nestguard {

// Remembers every textured quad and flat rectangle drawn.
class RecordingRenderer : public ng::NullRenderer {
public:
    struct Quad {
        std::string texture;
        ng::Vec2 corners[4];
        ng::Color4B tint;
    };

    // Keeps the texture's name and not the texture itself; the source rectangle is dropped.
    void drawQuad(const ng::Texture& texture, const ng::Rect&, const ng::Vec2 corners[4],
                  ng::Color4B tint) override {
        quads.push_back(
            {texture.getName(), {corners[0], corners[1], corners[2], corners[3]}, tint});
    }
    void drawSolid(const ng::Vec2 corners[4], ng::Color4B color) override {
        solids.push_back({"", {corners[0], corners[1], corners[2], corners[3]}, color});
    }

    std::vector<Quad> quads;
    std::vector<Quad> solids;
};

}  // namespace nestguard
