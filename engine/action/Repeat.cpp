/*
 * Plays one inner action a set number of times by turning overall progress into seconds and those
 * into rounds. update() starts the inner action when a round first needs it, finishes the rounds
 * that time has passed and leaves the current one part-way. startWithTarget() must come first, as
 * it resets the round state.
 */
#include "engine/action/Repeat.h"

#include "engine/base/Log.h"

namespace ng {

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        log("Repeat::create: no action to repeat");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::update(float t) {
    double round = inner_->getDuration();
    double now = t >= 1 ? getDuration() : t * static_cast<double>(getDuration());
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // With 3 rounds of 2 s, t = 0.75 is 4.5 s: rounds 0 and 1 get finished and round 2 shows
        // progress 0.25.
        double roundStart = completed_ * round;
        // At t >= 1 this is skipped, so the remaining rounds finish whatever the rounding.
        if (t < 1 && now < roundStart + round - kTimeEpsilon) {
            inner_->update(progressOf(now - roundStart, round));
            return;
        }
        inner_->update(1);
        if (target_ == nullptr) {
            return;  // stopped from inside the action; stop() has ended it
        }
        inner_->stop();
        ++completed_;
        innerStarted_ = false;
    }
}

void Repeat::stop() {
    if (innerStarted_) {
        // Cleared first, so that a nested stop() doesn't stop the inner action twice.
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back != nullptr ? create(back, times_) : nullptr;
}

}  // namespace ng
