/*
 * Interpolates from the position read at the start to a fixed end; a subclass can bend the path by
 * overriding pointAt().
 */
#include "engine/action/MoveTo.h"

#include "engine/action/ActionTarget.h"

namespace ng {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // The end is set directly, since the interpolation could miss it by a rounding error.
    target_->setPosition(t >= 1 ? end_ : pointAt(t));
}

Vec2 MoveTo::pointAt(float t) const {
    return start_ + (end_ - start_) * t;
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace ng
