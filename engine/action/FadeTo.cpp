/*
 * Interpolates opacity linearly from the value read at the start to a fixed end value.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/action/ActionTarget.h"

namespace ng {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 100, t = 0.25 gives 175.
    float opacity = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // Rounded first, as the cast alone would cut 254.9 down to 254.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace ng
