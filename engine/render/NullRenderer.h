#pragma once

#include "engine/base/DesignSize.h"
#include "engine/render/Renderer.h"

namespace ng {

// Draws nothing: headless runs that need no pictures. Reports an output of a fixed size
// (default the design size, in pixels) so that sizes derived from it stay sensible.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(int width = static_cast<int>(kDesignSize.width),
                          int height = static_cast<int>(kDesignSize.height),
                          float designHeight = kDesignSize.height)

        : width_(width), height_(height), designHeight_(designHeight) {}

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    float designScale() const override { return height_ / designHeight_; }

    void beginFrame(Color4B) override {}
    void drawQuad(const Texture&, const Rect&, const Vec2[4], Color4B) override {}
    void drawSolid(const Vec2[4], Color4B) override {}
    void endFrame() override {}

    // Null: nothing can be drawn here (snapshots fall back to a software renderer).
    std::shared_ptr<Texture> createTarget(int, int) override { return nullptr; }
    void beginTarget(Texture&, Color4B) override {}
    void endTarget() override {}

private:
    int width_;
    int height_;
    float designHeight_;
};

}  // namespace ng
