#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace ng {

// A panel that holds other widgets, with an optional background: a flat colour, and over it a
// picture stretched to the panel's size. Children are not clipped. Anchor (0, 0) by default.
class Layout : public Widget {
public:
    static Layout* create();

    // The picture's size becomes the panel's size unless the size was fixed. "" removes it.
    void setBackGroundImage(const std::string& name);
    const std::string& getBackGroundImage() const { return background_.getName(); }
    // A filled rectangle under the picture; `opacity` 0-255 of the colour alone.
    void setBackGroundColor(Color3B color, std::uint8_t opacity = 255);

    Layout() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    struct BackgroundColor {
        Color3B color;
        std::uint8_t opacity;
    };
    WidgetPicture background_;
    std::optional<BackgroundColor> backgroundColor_;
};

}  // namespace ng
