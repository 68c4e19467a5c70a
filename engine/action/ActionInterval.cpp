/*
 * Turns summed frame time into progress and decides when the duration has passed.
 */
#include "engine/action/ActionInterval.h"

namespace ng {

void ActionInterval::startWithTarget(ActionTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    // Zero or negative frame time leaves the clock alone, but progress is still shown.
    if (dt > 0) {
        elapsed_ += dt;
    }
    update(progressOf(elapsed_, getDuration()));
}

bool ActionInterval::isDone() const {
    return elapsed_ >= getDuration() - kTimeEpsilon;
}

}  // namespace ng
