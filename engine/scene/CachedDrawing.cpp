#include "engine/scene/CachedDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturedQuad.h"
#include "engine/scene/Node.h"

namespace ng {

namespace {

// Transforms in floats that should be equal differ by this much.
constexpr float kSameTransform = 1e-4f;

bool near(float a, float b) {
    return std::fabs(a - b) <= kSameTransform;
}

bool sameTurnAndScale(const AffineTransform& x, const AffineTransform& y) {
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d);
}

bool sameOffset(const AffineTransform& x, const AffineTransform& y) {
    return near(x.tx, y.tx) && near(x.ty, y.ty);
}

// The box of `rect` of a node's content space through `toWorld`.
Rect worldBox(const Rect& rect, const AffineTransform& toWorld) {
    Vec2 corners[4] = {toWorld.apply({rect.getMinX(), rect.getMinY()}),
                       toWorld.apply({rect.getMaxX(), rect.getMinY()}),
                       toWorld.apply({rect.getMaxX(), rect.getMaxY()}),
                       toWorld.apply({rect.getMinX(), rect.getMaxY()})};
    Rect box{corners[0], Size{}};
    for (const Vec2& corner : corners) {
        box = box.unionWithRect({corner, Size{}});
    }
    return box;
}

// What `node` and its visible children cover, in design points; empty when nothing has a size.
void addDrawnBox(const Node& node, const AffineTransform& toWorld, Rect& box, bool& any) {
    const Size& size = node.getContentSize();
    if (size.width > 0 && size.height > 0) {
        Rect own = worldBox({0, 0, size.width, size.height}, toWorld);
        box = any ? box.unionWithRect(own) : own;
        any = true;
    }
    for (const Node* child : node.getChildren()) {
        if (child->isVisible()) {
            addDrawnBox(*child, toWorld.concat(child->getNodeToParentTransform()), box, any);
        }
    }
}

}  // namespace

bool CachedDrawing::draw(Node& node, Renderer& renderer, const AffineTransform& toWorld,
                         Color4B tint) {
    if (!fits(toWorld, renderer.designScale())) {
        if (&renderer == refusedBy_) {
            return false;
        }
        if (!make(node, renderer, toWorld)) {
            refusedBy_ = &renderer;
            return false;
        }
    }
    if (picture_ != nullptr) {
        // Drawn where it stood, moved as the node has moved since.
        AffineTransform moved = toWorld.concat(madeWith_.inverse());
        TexturedQuad quad{{0, 0, static_cast<float>(picture_->getPixelsWide()),
                           static_cast<float>(picture_->getPixelsHigh())},
                          place_};
        quad.draw(renderer, *picture_, moved, tint);
    }
    return true;
}

void CachedDrawing::clear() {
    picture_.reset();
    made_ = false;
    refusedBy_ = nullptr;
}

bool CachedDrawing::fits(const AffineTransform& toWorld, float scale) const {
    return made_ && scale == scale_ && sameTurnAndScale(toWorld, madeWith_) &&
           (!cut_ || sameOffset(toWorld, madeWith_));
}

bool CachedDrawing::make(Node& node, Renderer& renderer, const AffineTransform& toWorld) {
    float scale = renderer.designScale();
    Rect drawn;
    bool any = false;
    addDrawnBox(node, toWorld, drawn, any);
    // Whole output pixels, y up as design points run.
    int left = std::max(0, static_cast<int>(std::floor(drawn.getMinX() * scale)));
    int bottom = std::max(0, static_cast<int>(std::floor(drawn.getMinY() * scale)));
    int right =
        std::min(renderer.pixelWidth(), static_cast<int>(std::ceil(drawn.getMaxX() * scale)));
    int top =
        std::min(renderer.pixelHeight(), static_cast<int>(std::ceil(drawn.getMaxY() * scale)));
    std::shared_ptr<Texture> picture;
    if (any && right > left && top > bottom) {
        std::shared_ptr<Texture> target = renderer.createTarget(right - left, top - bottom);
        if (target == nullptr) {
            return false;
        }
        place_ = {left / scale, bottom / scale, (right - left) / scale, (top - bottom) / scale};
        // Drawn upside down into the target, whose rows run bottom-up, so that its rows come
        // out top down and every piece lands on the target's pixels as it would on the
        // output's.
        AffineTransform toTarget{1, 0, 0, -1, -place_.getMinX(), place_.getMaxY()};
        renderer.beginTarget(*target, {0, 0, 0, 0});
        node.drawWithChildren(renderer, toTarget.concat(toWorld), 255, Color3B::kWhite);
        renderer.endTarget();
        picture = Texture::fromDrawnTarget(*target, "cached drawing", scale);
        if (picture == nullptr) {
            return false;
        }
    }
    picture_ = std::move(picture);
    made_ = true;
    madeWith_ = toWorld;
    scale_ = scale;
    cut_ = any && (drawn.getMinX() * scale < left || drawn.getMinY() * scale < bottom ||
                   drawn.getMaxX() * scale > right || drawn.getMaxY() * scale > top);
    return true;
}

}  // namespace ng
