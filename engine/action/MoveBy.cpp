#include "engine/action/MoveBy.h"

#include "engine/action/ActionTarget.h"

namespace ng {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void MoveBy::update(float t) {
    // Whatever moved the target since our last update is carried into our start.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offsetAt(t);
    target_->setPosition(previous_);
}

Vec2 MoveBy::offsetAt(float t) const {
    return delta_ * t;
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), -delta_);
}

}  // namespace ng
