/*
 * Ties an action to its target between startWithTarget and stop.
 */
#include "engine/action/Action.h"

namespace ng {

void Action::startWithTarget(ActionTarget* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace ng
