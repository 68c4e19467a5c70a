/*
 * Cuts a sprite's picture down to a horizontal fraction and draws that through the bar's own
 * transform. The sprite is held but not added as a child; its texture, rectangle, flips, colour
 * and opacity are read at each draw, while its size is copied only in setSprite.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/render/TexturedQuad.h"
#include "engine/scene/Sprite.h"

namespace ng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* bar = new ProgressTimer();
    if (!bar->initWithSprite(sprite)) {
        // Nothing else refers to the bar yet, so it is deleted directly; on success autorelease
        // leaves the caller to retain it or add it to a parent.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size{});
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                         Color3B color) {
    if (sprite_ == nullptr || sprite_->getTexture() == nullptr || percentage_ <= 0) {
        return;
    }
    const Texture& picture = *sprite_->getTexture();
    const Size& size = getContentSize();
    TexturedQuad whole{sprite_->getTextureRect(),
                       {0, 0, size.width, size.height},
                       sprite_->isFlippedX(),
                       sprite_->isFlippedY()};
    float shown = percentage_ / 100;
    // At 25 percent `shown` is 0.25: left to right keeps the span 0 to 0.25, right to left 0.75 to
    // 1.
    TexturedQuad bar = direction_ == Direction::LeftToRight ? whole.part(0, shown, 0, 1)
                                                            : whole.part(1 - shown, 1, 0, 1);
    auto alpha = static_cast<std::uint8_t>(opacity * sprite_->getOpacity() / 255);
    bar.clippedToTexture(picture.getPixelsWide(), picture.getPixelsHigh())
        .draw(renderer, picture, toWorld, Color4B(color.modulate(sprite_->getColor()), alpha));
}

}  // namespace ng
