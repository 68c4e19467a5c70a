#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace ng {

// A bar that shows part of its picture: `percent` of the width, counted from the left edge
// (Direction::Left, the default) or from the right edge. Its size is the picture's size.
// Anchor (0.5, 0.5).
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 100);

    void loadTexture(const std::string& image);
    const std::string& getImage() const { return picture_.getName(); }
    // Clamped to 0..100; default 100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    LoadingBar() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    WidgetPicture picture_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
};

}  // namespace ng
