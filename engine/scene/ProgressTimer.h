#pragma once

#include "engine/action/PercentageTarget.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ng {

class Sprite;

// A horizontal progress bar made from a sprite: it shows the part of the sprite's picture
// that the percentage covers, from one edge. The content size is the sprite's; anchor
// (0.5, 0.5). The sprite's own colour and flips apply; its position, scale and rotation do
// not (the bar's own do). ProgressTo actions drive it through PercentageTarget.
class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Direction {
        LeftToRight,  // grows from the left edge (default)
        RightToLeft,  // grows from the right edge
    };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // 0 (nothing shown, the default) to 100 (the whole picture); values outside are clamped.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The picture the bar shows; the content size follows it.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    ProgressTimer();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace ng
