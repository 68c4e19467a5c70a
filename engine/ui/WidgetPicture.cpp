/*
 * Draws one picture through a privately held sprite, which is positioned and scaled afresh on each
 * draw to fit the given area. Whole and partial drawing share that sprite, so the partial one
 * restores the full texture rectangle before it returns.
 */
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace ng {

bool WidgetPicture::load(const std::string& name) {
    // The name is kept even if loading fails, so getName() returns what was asked for and
    // isEmpty() tells whether it can be shown.
    name_ = name;
    sprite_ = name.empty() ? nullptr : Sprite::create(name);
    if (sprite_ != nullptr) {
        // With the anchor at the corner, area.origin can serve directly as the sprite's position.
        sprite_->setAnchorPoint({0, 0});
    }
    return !isEmpty();
}

bool WidgetPicture::isEmpty() const {
    return sprite_ == nullptr || sprite_->getTexture() == nullptr;
}

Size WidgetPicture::getSize() const {
    return isEmpty() ? Size{} : sprite_->getTexture()->getContentSize();
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                         Color3B color, const Rect& area) {
    Size natural = getSize();
    // Stops an empty picture before the sprite is used and keeps the divisions below away from
    // zero.
    if (natural.width <= 0 || natural.height <= 0) {
        return;
    }
    sprite_->setPosition(area.origin);
    // A picture of 50 x 20 points over an area of 100 x 20 is scaled by (2, 1).
    sprite_->setScale(area.size.width / natural.width, area.size.height / natural.height);
    sprite_->visit(renderer, toWorld, opacity, color);
}

void WidgetPicture::drawPart(Renderer& renderer, const AffineTransform& toWorld,
                             std::uint8_t opacity, Color3B color, const Rect& area, float fraction,
                             bool fromRight) {
    if (isEmpty() || fraction <= 0) {
        return;
    }
    const Texture& texture = *sprite_->getTexture();
    auto pixelsWide = static_cast<float>(texture.getPixelsWide());
    auto pixelsHigh = static_cast<float>(texture.getPixelsHigh());
    float shownPixels = pixelsWide * std::min(fraction, 1.0f);
    // A quarter of a picture 200 pixels wide shows 50 pixels; from the right, the first 150 are
    // skipped.
    float skippedPixels = fromRight ? pixelsWide - shownPixels : 0;
    sprite_->setTextureRect(Rect(skippedPixels, 0, shownPixels, pixelsHigh));
    Size natural = texture.getContentSize();
    // Scaled by the full width, not the shown part, so a smaller fraction uncovers less of the
    // picture instead of squeezing it.
    float scaleX = area.size.width / natural.width;
    // The skipped pixels become points and are then scaled: 150 pixels at 2 pixels per point and
    // scale 1 shift the part by 75, which keeps its right edge at the area's right edge.
    sprite_->setPosition(area.origin +
                         Vec2{skippedPixels / texture.getPixelsPerPoint() * scaleX, 0});
    sprite_->setScale(scaleX, area.size.height / natural.height);
    sprite_->visit(renderer, toWorld, opacity, color);
    // draw() sets no texture rectangle and would otherwise show only this part.
    sprite_->setTextureRect(Rect(0, 0, pixelsWide, pixelsHigh));
}

}  // namespace ng
