/*
 * Builds sprites from a picture file or a texture and draws them as one textured quad. The init
 * functions all meet in the two-argument initWithTexture, which stores the texture and then sets
 * the rectangle. The content size comes from that rectangle and the texture's pixel density, so
 * the texture has to be in place first. Drawing maps the rectangle onto the content box.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Create.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace ng {

namespace {

Rect wholeOf(const Texture* texture) {
    if (texture == nullptr) {
        return {};
    }
    return {0, 0, static_cast<float>(texture->getPixelsWide()),
            static_cast<float>(texture->getPixelsHigh())};
}

// Allocate, initialise with `initialise`, hand to the pool; null when initialising fails.
template <typename Init>
Sprite* made(Init&& initialise) {
    auto* sprite = new Sprite();
    if (!initialise(*sprite)) {
        // The pool does not hold the sprite yet, so a failed one is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return createInitialized<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return made([&](Sprite& sprite) { return sprite.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return made([&](Sprite& sprite) { return sprite.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    return made([&](Sprite& sprite) { return sprite.initWithTexture(std::move(texture)); });
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect) {
    return made([&](Sprite& sprite) { return sprite.initWithTexture(std::move(texture), rect); });
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::init() {
    return initWithTexture(nullptr, {});
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::getInstance()->addImage(file));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture) {
    // Measured before the move, which leaves `texture` null and would make the rectangle empty.
    Rect whole = wholeOf(texture.get());
    return initWithTexture(std::move(texture), whole);
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture, const Rect& rect) {
    // Not the virtual init(): a unit's own init() calls this one.
    if (!Node::init()) {
        return false;
    }
    texture_ = std::move(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

// A null texture gives an empty rectangle, so the content size drops to zero with it.
void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    setTextureRect(wholeOf(texture_.get()));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // A rectangle of 100x60 pixels at 2 pixels per point makes a box of 50x30 points; without a
    // texture, one pixel counts as one point.
    float pixelsPerPoint = texture_ != nullptr ? texture_->getPixelsPerPoint() : 1.0f;
    setContentSize({rect.size.width / pixelsPerPoint, rect.size.height / pixelsPerPoint});
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                  Color3B color) {
    if (texture_ == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    // The quad pairs a source in texture pixels with a box in design points, so the clipping takes
    // the texture's size in pixels, the unit of rect_.
    TexturedQuad quad{rect_, {0, 0, size.width, size.height}, flippedX_, flippedY_};
    quad.clippedToTexture(texture_->getPixelsWide(), texture_->getPixelsHigh())
        .draw(renderer, *texture_, toWorld, Color4B(color, opacity));
}

}  // namespace ng
