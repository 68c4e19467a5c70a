/*
 * Shows a share of one picture to stand for progress. The percentage and direction are stored as
 * plain state and take effect at the next draw, while the widget's size follows the picture and
 * not the percentage.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/Create.h"

namespace ng {

LoadingBar* LoadingBar::create() {
    LoadingBar* bar = createInitialized<LoadingBar>();
    if (bar != nullptr) {
        bar->setAnchorPoint({0.5f, 0.5f});
    }
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* bar = create();
    if (bar != nullptr) {
        bar->loadTexture(image);
        bar->setPercent(percent);
    }
    return bar;
}

void LoadingBar::loadTexture(const std::string& image) {
    picture_.load(image);
    adaptContentSize(picture_.getSize());
}

void LoadingBar::setPercent(float percent) {
    // Keeps percent_ within 0 to 100, which draw relies on: 150 is stored as 100.
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget& source) {
    const auto& bar = dynamic_cast<const LoadingBar&>(source);
    loadTexture(bar.getImage());
    // Copied straight across, as the source's value is already clamped.
    percent_ = bar.percent_;
    direction_ = bar.direction_;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                      Color3B color) {
    const Size& size = getContentSize();
    // The area is the full widget; the fraction, 0.25 for 25 percent, and the flag for the right
    // edge choose the part shown.
    picture_.drawPart(renderer, toWorld, opacity, pictureColor(color),
                      Rect(0, 0, size.width, size.height), percent_ / 100,
                      direction_ == Direction::Right);
}

}  // namespace ng
