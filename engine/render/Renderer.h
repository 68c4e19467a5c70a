#pragma once

#include <memory>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace ng {

class Texture;

// What the scene graph asks of a drawing back end. Coordinates are design points, origin
// bottom left; the back end maps them to its pixels so that the design height (kDesignSize)
// fills its output height, y flipped to the output's top-down rows.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the output (or of the target being drawn into) in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Pixels per design point of the output (or of the target being drawn into).
    virtual float designScale() const = 0;

    // Starts a frame on `clear`. A back end may leave the clear out when the frame's first
    // drawing is an opaque picture over the whole output, which overwrites it anyway.
    virtual void beginFrame(Color4B clear) = 0;
    // One textured quad. `source` is in texture pixels, origin top left (as images are stored);
    // `corners` are the design points where the source's bottom-left, bottom-right, top-right
    // and top-left corners land (its bottom is its last row). Mirroring is a reordering of the
    // corners. `tint` multiplies the picture's colour and alpha.
    virtual void drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                          Color4B tint) = 0;
    // A flat coloured quad (backgrounds, fades); corners in the same order as `drawQuad`.
    virtual void drawSolid(const Vec2 corners[4], Color4B color) = 0;
    virtual void endFrame() = 0;

    // A texture of `width` x `height` pixels to draw into, at this back end's pixels per
    // design point, or null when this back end cannot draw (the null back end).
    virtual std::shared_ptr<Texture> createTarget(int width, int height) = 0;
    // Draws into `target` (made by this back end's `createTarget`) until `endTarget`. Design
    // points map to target pixels at the same scale as the output, but rows are stored
    // bottom-up: design y = 0 is the target's first row. After `endTarget` the target's
    // pixels are also kept on the CPU, so that any back end can draw or save it.
    virtual void beginTarget(Texture& target, Color4B clear) = 0;
    virtual void endTarget() = 0;

    // Whether `beginClip` limits drawing; where it does not, it does nothing.
    virtual bool canClip() const { return false; }
    // Drawing shows only inside `box` (design points, on the output or target being drawn
    // into; edges on whole pixels) until `endClip`.
    virtual void beginClip(const Rect& /*box*/) {}
    virtual void endClip() {}
};

}  // namespace ng
