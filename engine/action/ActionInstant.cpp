/*
 * Finishes an action in one step, marking it done before update(1) runs.
 */
#include "engine/action/ActionInstant.h"

namespace ng {

void ActionInstant::startWithTarget(ActionTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace ng
