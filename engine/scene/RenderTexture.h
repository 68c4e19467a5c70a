#pragma once

#include <memory>

#include "engine/base/Color4B.h"
#include "engine/scene/Node.h"

namespace ng {

class Texture;

// An off-screen picture that nodes are drawn into. Its texture is stored bottom-up, as render
// targets are: a sprite of it must be flipped vertically to show the picture upright (the
// RenderTexture node itself draws it upright over its content). Drawing uses the renderer
// frames are drawn with (the SceneContext's), or a software renderer of the frame size when
// there is none or it cannot draw (headless runs). Anchor (0.5, 0.5).

class RenderTexture : public Node {
public:
    // A picture of `width` x `height` design points, at the output's pixels per point.
    static RenderTexture* create(float width, float height);
    bool initWithSize(float width, float height);

    // Clears the picture to `clear` and draws `node` (with its children) into it as it stands
    // in the world: world point (0, 0) lands on the picture's bottom-left corner. Returns
    // false (and keeps the old picture) when nothing could draw.
    bool render(Node& node, Color4B clear = {0, 0, 0, 255});
    // The picture so far; null before the first `render`.
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }

    // The running scene drawn into a new picture of the visible size (just the clear colour
    // when no scene runs).
    static RenderTexture* snapshotRunningScene();

    RenderTexture();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace ng
