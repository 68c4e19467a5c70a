/*
 * Reads the target's colour once at the start and mixes each channel from it on every update, so
 * rounding errors do not build up from frame to frame.
 */
#include "engine/action/TintTo.h"

#include <cmath>

#include "engine/action/ActionTarget.h"

namespace ng {

namespace {

// Rounds to the nearest value: 0 to 255 at 0.5 is 127.5, which gives 128, not 127.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<std::uint8_t>(std::lround(value));
}

}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(
        {mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace ng
