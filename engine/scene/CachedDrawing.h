#pragma once

#include <memory>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"

namespace ng {

class Node;
class Renderer;
class Texture;

// A picture of a node with its children, made once and drawn in their place: for parts of a
// scene that stand still, so that a frame draws one upright picture on whole pixels instead of
// every piece scaled, mirrored and blended. The picture covers what the pieces cover of the
// output, at the output's pixels per point (never larger than it is drawn). It is made again
// when that scale or the node's scale or turn on the output changes, when it was cut at the
// output's edge and the node has moved, and after `clear`.
class CachedDrawing {
public:
    // Draws `node` (its content space mapped to design points by `toWorld`) with its picture,
    // tinted by `tint`; false when no picture can be made with `renderer` (a back end that
    // cannot draw into a target), so that the caller draws the pieces itself. A back end that
    // could not make it is not asked again until `clear`.
    bool draw(Node& node, Renderer& renderer, const AffineTransform& toWorld, Color4B tint);
    // Forgets the picture: the next drawing makes a new one.
    void clear();

private:
    bool fits(const AffineTransform& toWorld, float scale) const;
    bool make(Node& node, Renderer& renderer, const AffineTransform& toWorld);

    std::shared_ptr<Texture> picture_;
    bool made_ = false;
    // The back end that last failed to make the picture; compared, never used.
    const Renderer* refusedBy_ = nullptr;
    AffineTransform madeWith_;
    float scale_ = 0;
    bool cut_ = false;
    // Where the picture stood in design points when it was made.
    Rect place_;
};

}  // namespace ng
