/*
 * Sets the rotation to the one read at the start plus a share of a fixed angle, so rotation
 * changes made meanwhile by other code are overwritten.
 */
#include "engine/action/RotateBy.h"

#include "engine/action/ActionTarget.h"

namespace ng {

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // From 350 by 20 degrees, t = 0.5 gives 360.
    target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), angle_);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -angle_);
}

}  // namespace ng
