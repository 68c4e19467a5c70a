#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/action/ActionTarget.h"

namespace ng {

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    float turn = std::fmod(end_ - target->getRotation(), 360.0f);
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    turn_ = turn;
}

void RotateTo::update(float t) {
    // Counted back from the end, so that the last update lands on `end_` itself.
    target_->setRotation(end_ - turn_ * (1 - t));
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace ng
