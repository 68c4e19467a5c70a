/*
 * A panel that paints an optional flat colour and then an optional picture over its content area.
 * The picture can set the panel's size; the colour never does.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace ng {

Layout* Layout::create() {
    Layout* layout = createInitialized<Layout>();
    if (layout != nullptr) {
        layout->setAnchorPoint({0, 0});
    }
    return layout;
}

void Layout::setBackGroundImage(const std::string& name) {
    background_.load(name);
    // Without a picture the panel keeps its size, so removing the background does not collapse it.
    if (!background_.isEmpty()) {
        adaptContentSize(background_.getSize());
    }
}

void Layout::setBackGroundColor(Color3B color, std::uint8_t opacity) {
    backgroundColor_ = BackgroundColor{color, opacity};
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget& source) {
    const auto& layout = dynamic_cast<const Layout&>(source);
    setBackGroundImage(layout.getBackGroundImage());
    // Copies the optional itself, so a source without a colour also clears any colour here.
    backgroundColor_ = layout.backgroundColor_;
}

void Layout::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                  Color3B color) {
    Rect area(0, 0, getContentSize().width, getContentSize().height);
    if (backgroundColor_) {
        Color3B tint = pictureColor(backgroundColor_->color.modulate(color));
        // The product is computed as int, so it cannot overflow: 128 * 128 / 255 gives 64, and 255
        // leaves the other factor unchanged.
        auto alpha = static_cast<std::uint8_t>(backgroundColor_->opacity * opacity / 255);
        // The corners go round the rectangle and are transformed one by one, so a rotated panel is
        // filled correctly.
        Vec2 corners[4] = {toWorld.apply(area.origin),
                           toWorld.apply({area.getMaxX(), area.getMinY()}),
                           toWorld.apply({area.getMaxX(), area.getMaxY()}),
                           toWorld.apply({area.getMinX(), area.getMaxY()})};
        renderer.drawSolid(corners, Color4B(tint, alpha));
    }
    // Drawn after the colour so that it lies on top.
    background_.draw(renderer, toWorld, opacity, pictureColor(color), area);
}

}  // namespace ng
