#pragma once

#include <memory>

#include "engine/core/Color4B.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace ng {

class Texture;

// What the scene graph asks of a drawing back end. Coordinates are design points, origin
// bottom left; the back end maps them to its pixels (640 design units fill its height).
class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the output in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;

    virtual void beginFrame(Color4B clear) = 0;
    // One textured quad: `source` is in texture pixels (origin top left, as images are
    // stored); `corners` are design points bottom-left, bottom-right, top-right, top-left.
    virtual void drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                          Color4B tint) = 0;
    // A flat coloured quad (progress bars' backgrounds, fades).
    virtual void drawSolid(const Vec2 corners[4], Color4B color) = 0;
    virtual void endFrame() = 0;

    // Draw into `target` (a texture made with `createTarget`) until `endTarget`.
    virtual std::shared_ptr<Texture> createTarget(int width, int height) = 0;
    virtual void beginTarget(Texture& target, Color4B clear) = 0;
    virtual void endTarget() = 0;
};

}  // namespace ng
