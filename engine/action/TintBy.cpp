/*
 * Turns a relative change into a fixed end colour at the start, then leaves the interpolation to
 * the base class.
 */
#include "engine/action/TintBy.h"

#include <algorithm>

namespace ng {

namespace {

// The sum is an int, so 250 + 20 makes 270 and is held at 255.
std::uint8_t shifted(std::uint8_t channel, int delta) {
    return static_cast<std::uint8_t>(std::clamp(channel + delta, 0, 255));
}

}  // namespace

TintBy* TintBy::create(float duration, int red, int green, int blue) {
    return autoreleased(new TintBy(duration, red, green, blue));
}

void TintBy::startWithTarget(ActionTarget* target) {
    TintTo::startWithTarget(target);
    // Needs `start_`, which the base call has just read.
    end_ = {shifted(start_.r, red_), shifted(start_.g, green_), shifted(start_.b, blue_)};
}

TintBy* TintBy::clone() const {
    return create(getDuration(), red_, green_, blue_);
}

TintBy* TintBy::reverse() const {
    return create(getDuration(), -red_, -green_, -blue_);
}

}  // namespace ng
