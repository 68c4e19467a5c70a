#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawnArea.h"
#include "engine/render/Renderer.h"

namespace ng {

// Draws nothing, but keeps where each drawing would land on an output of the size and scale
// it is given: so that a part of a scene can be measured, as pixels, before it is drawn.
// Cannot draw into targets (a cached drawing draws its pieces here).
class BoxRecorder : public Renderer {
public:
    // Measures for an output like `like`'s (its size in pixels and pixels per point).
    void measureFor(const Renderer& like);

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    float designScale() const override { return scale_; }

    void beginFrame(Color4B) override { area_.clear(); }
    void drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                  Color4B tint) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void endFrame() override {}

    std::shared_ptr<Texture> createTarget(int, int) override { return nullptr; }
    void beginTarget(Texture&, Color4B) override {}
    void endTarget() override {}

    // Everything drawn since the last call, on whole pixels of the output, in boxes of design
    // points that do not overlap.
    std::vector<Rect> takeBoxes();

private:
    void add(const Vec2 corners[4]);

    int width_ = 0;
    int height_ = 0;
    float scale_ = 1;
    DrawnArea area_;
};

}  // namespace ng
