#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"

namespace ng {

class Renderer;
class Texture;

// A rectangle of a texture shown over a box of a node's content space: what sprites, progress
// bars and bitmap-font glyphs draw.
struct TexturedQuad {
    // Texture pixels, origin top left.
    Rect source;
    // Content-space design points, origin bottom left.
    Rect box;
    // Mirrored left-right / top-bottom inside the box.
    bool flippedX = false;
    bool flippedY = false;

    // The same quad cut to the fractions [x0, x1] x [y0, y1] of its box (0 to 1, y up), the
    // source cut to match so the picture does not stretch.
    TexturedQuad part(float x0, float x1, float y0, float y1) const;
    // The same quad cut to the part of the source that lies inside a texture of
    // `width` x `height` pixels; an empty box when none does.
    TexturedQuad clippedToTexture(int width, int height) const;
    bool isEmpty() const { return box.size.width <= 0 || box.size.height <= 0; }

    void draw(Renderer& renderer, const Texture& texture, const AffineTransform& toWorld,
              Color4B tint) const;
};

}  // namespace ng
