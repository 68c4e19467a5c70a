/*
 * Passes each run on to the inner action, with eased progress in between.
 */
#include "engine/action/ActionEase.h"

namespace ng {

ActionEase::ActionEase(ActionInterval* action)
    : ActionInterval(action->getDuration()), inner_(action) {}

void ActionEase::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (t <= 0) {
        inner_->update(0);
    } else if (t >= 1) {
        inner_->update(1);
    } else {
        inner_->update(ease(t));
    }
}

void ActionEase::stop() {
    // Checked before the base stop clears target_, so a second stop() does not reach the inner
    // action again.
    if (target_ != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

}  // namespace ng
