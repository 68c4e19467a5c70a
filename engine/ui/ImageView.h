#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace ng {

// A picture widget. Its size is the picture's size unless the size was fixed, in which case
// the picture is stretched to it. Anchor (0.5, 0.5).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image);

    // "" shows nothing; a missing picture logs a line and shows nothing.
    void loadTexture(const std::string& image);
    const std::string& getImage() const { return picture_.getName(); }

    ImageView() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    WidgetPicture picture_;
};

}  // namespace ng
