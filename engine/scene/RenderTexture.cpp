/*
 * Draws a node tree into an off-screen texture and later shows that texture as a node of its own.
 * A render first tries the context's renderer, then a temporary software one, and both go through
 * the same helper, which makes the target, visits the node and hands the texture back. The texture
 * is a snapshot: later changes to the node show only after another render.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturedQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"

namespace ng {

namespace {

int pixelsFor(float points, float scale) {
    return std::max(1, static_cast<int>(std::ceil(points * scale)));
}

// Draws `node` into a new target of `size` design points made by `renderer`; null when this
// renderer cannot make one.
std::shared_ptr<Texture> renderWith(Renderer& renderer, Node& node, Size size, Color4B clear) {
    float scale = renderer.designScale();
    std::shared_ptr<Texture> target =
        renderer.createTarget(pixelsFor(size.width, scale), pixelsFor(size.height, scale));
    if (target == nullptr) {
        return nullptr;
    }
    // visit applies the node's own transform itself, so it is given the parent's world transform;
    // passing the node's would apply it twice.
    AffineTransform parentToWorld = node.getParent() != nullptr
                                        ? node.getParent()->getNodeToWorldTransform()
                                        : AffineTransform::identity();
    renderer.beginTarget(*target, clear);
    // Full opacity and white start the cascade, so the node's own values apply but those of its
    // ancestors do not.
    node.visit(renderer, parentToWorld, 255, Color3B::kWhite);
    renderer.endTarget();
    return target;
}

}  // namespace

RenderTexture* RenderTexture::create(float width, float height) {
    auto* picture = new RenderTexture();
    if (!picture->initWithSize(width, height)) {
        delete picture;
        return nullptr;
    }
    picture->autorelease();
    return picture;
}

RenderTexture::RenderTexture() {
    setAnchorPoint({0.5f, 0.5f});
}

bool RenderTexture::initWithSize(float width, float height) {
    // A width or height of zero or less fails here, which makes create return null.
    if (!Node::init() || width <= 0 || height <= 0) {
        return false;
    }
    setContentSize({width, height});
    return true;
}

bool RenderTexture::render(Node& node, Color4B clear) {
    SceneContext& context = SceneContext::current();
    std::shared_ptr<Texture> picture;
    if (Renderer* renderer = context.getRenderer()) {
        picture = renderWith(*renderer, node, getContentSize(), clear);
    }
    // Reached both when the context has no renderer and when its renderer could not make a target.
    if (picture == nullptr) {
        Size frame = context.getFrameSize();
        auto software =
            SdlRenderer::createSoftware(static_cast<int>(frame.width),
                                        static_cast<int>(frame.height), context.getVisibleSize());
        if (software != nullptr) {
            picture = renderWith(*software, node, getContentSize(), clear);
        }
    }
    if (picture == nullptr || picture->getSurface() == nullptr) {
        log("render texture: nothing could draw the picture");
        return false;
    }
    // Replaced only after success, so a failed render leaves the earlier texture in place.
    texture_ = std::move(picture);
    return true;
}

// The result of render is not passed on: if nothing could draw, the returned node has a null
// texture and shows nothing.
RenderTexture* RenderTexture::snapshotRunningScene() {
    SceneContext& context = SceneContext::current();
    RenderTexture* picture =
        create(context.getVisibleSize().width, context.getVisibleSize().height);
    if (picture == nullptr) {
        return nullptr;
    }
    if (Scene* scene = context.getRunningScene()) {
        picture->render(*scene);
    } else {
        // A plain node draws nothing, so the picture holds just the clear colour.
        Node* empty = Node::create();
        picture->render(*empty);
    }
    return picture;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                         Color3B color) {
    if (texture_ == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    // Stored bottom-up, so drawn flipped to stand upright.
    TexturedQuad quad{{0, 0, static_cast<float>(texture_->getPixelsWide()),
                       static_cast<float>(texture_->getPixelsHigh())},
                      {0, 0, size.width, size.height},
                      false,
                      true};
    quad.draw(renderer, *texture_, toWorld, Color4B(color, opacity));
}

}  // namespace ng
