/*
 * Sizes a text node by measuring its text, and renders the text to a picture only when it is
 * drawn. Setters for what shapes or places the text end in layout, which drops the picture and
 * sets the content size anew. Colours and outline are applied while drawing, so changing them
 * keeps the picture.
 */
#include "engine/scene/Label.h"

#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturedQuad.h"
#include "engine/scene/SceneContext.h"

namespace ng {

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, Size dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        // Deleted before autorelease has seen it, so the caller gets either null or a label
        // already autoreleased.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               Size dimensions, TextHAlignment hAlignment,
                               TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Comes last because it measures with the fields set above.
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // Screens refresh their labels every frame, mostly with the same text.
    if (text != text_) {
        text_ = text;
        layout();
    }
}

void Label::setSystemFontName(const std::string& fontName) {
    fontName_ = fontName;
    layout();
}

void Label::setSystemFontSize(float fontSize) {
    fontSize_ = fontSize;
    layout();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    layout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    layout();
}

// Needs no layout: the rim is stamped from the finished picture and does not count in the content
// size, so it can reach beyond the box by its width.
void Label::enableOutline(Color4B color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
}

void Label::layout() {
    // draw renders only when there is no picture, so one made from the old fields has to go.
    picture_.reset();
    // Text is drawn at the output's resolution, so it stays sharp in a large window.
    pixelsPerPoint_ = SceneContext::current().getDesignScale();

    Size text = FontCache::getInstance()->measure(
        {text_, fontName_, fontSize_, dimensions_.width, hAlignment_, pixelsPerPoint_});
    Size box = text;
    // Text measuring 150 x 40 gets a 200 x 40 box from dimensions (200, 0) and a 200 x 100 box
    // from (200, 100). With (0, 100) it stays 150 x 40, as a height counts only together with a
    // width.
    if (dimensions_.width > 0) {
        box.width = dimensions_.width;
    }
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        box.height = dimensions_.height;
    }
    setContentSize(box);
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                 Color3B color) {
    if (text_.empty()) {
        return;
    }
    // The window was resized since the text was drawn: drawn again at the output's resolution
    // (its box in points stays as laid out).
    if (picture_ != nullptr && renderer.designScale() != pixelsPerPoint_) {
        picture_.reset();
        pixelsPerPoint_ = renderer.designScale();
    }
    if (picture_ == nullptr) {
        picture_ = FontCache::getInstance()->render(
            {text_, fontName_, fontSize_, dimensions_.width, hAlignment_, pixelsPerPoint_});
        // The picture stays null, so the next drawing asks for it again.
        if (picture_ == nullptr) {
            return;
        }
    }
    Size text = picture_->getContentSize();
    const Size& box = getContentSize();
    // The room left over is split by each alignment's fraction, measured from the bottom left:
    // text 150 wide in a box of 200 starts 25 in at a fraction of 0.5. Text larger than the box
    // makes the difference negative and spills over its edges.
    Vec2 origin{(box.width - text.width) * spareFraction(hAlignment_),
                (box.height - text.height) * spareFraction(vAlignment_)};
    TexturedQuad quad{{0, 0, static_cast<float>(picture_->getPixelsWide()),
                       static_cast<float>(picture_->getPixelsHigh())},
                      {origin, text}};
    // Stamped first, so that the glyphs drawn afterwards cover the inner part of the stamps and
    // only the rim shows.
    if (outlineWidth_ > 0) {
        drawOutline(renderer, quad, toWorld, opacity);
    }
    Color3B tint = color.modulate({textColor_.r, textColor_.g, textColor_.b});
    // Scales one alpha by the other: 255 leaves the other as it is, and 128 with 128 gives 64.
    auto alpha = static_cast<std::uint8_t>(opacity * textColor_.a / 255);
    quad.draw(renderer, *picture_, toWorld, Color4B(tint, alpha));
}

// The glyphs' own picture tinted in the outline colour, stamped around a circle of the
// outline's radius; sixteen stamps leave no gap in the rim at the few points' width text
// outlines have.
void Label::drawOutline(Renderer& renderer, const TexturedQuad& quad,
                        const AffineTransform& toWorld, std::uint8_t opacity) {
    constexpr int kStamps = 16;
    constexpr float kTurn = 6.28318531f;
    auto alpha = static_cast<std::uint8_t>(opacity * outlineColor_.a / 255);
    Color4B tint{outlineColor_.r, outlineColor_.g, outlineColor_.b, alpha};
    for (int i = 0; i < kStamps; ++i) {
        float angle = kTurn * static_cast<float>(i) / kStamps;
        // A fresh copy each time, so every offset starts from the glyphs' own place and does not
        // add to the last.
        TexturedQuad stamp = quad;
        // Moved in content space, before toWorld, so the rim turns and scales with the node. Stamp
        // 0 lies one width to the right and stamp 4, a quarter turn on, one width up.
        stamp.box.origin += Vec2{std::cos(angle), std::sin(angle)} * outlineWidth_;
        stamp.draw(renderer, *picture_, toWorld, tint);
    }
}

}  // namespace ng
