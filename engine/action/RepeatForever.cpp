/*
 * Loops one inner action, driven by frame time in step() instead of by overall progress. step()
 * collects time, nextRound() finishes each round that has fully passed, and update() shows the
 * remainder, starting the inner action if needed. A stop() from inside a round clears the target,
 * which tells the callers to leave at once.
 */
#include "engine/action/RepeatForever.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

namespace ng {

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        log("RepeatForever::create: no action to repeat");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(ActionTarget* target) {
    Action::startWithTarget(target);
    roundElapsed_ = 0;
    innerStarted_ = false;
}

void RepeatForever::step(float dt) {
    // Negative or NaN time is ignored.
    if (dt > 0) {
        roundElapsed_ += dt;
    }
    double round = inner_->getDuration();
    // Without this case the loop below would not end for a round of 0 seconds.
    if (round <= kTimeEpsilon) {
        roundElapsed_ = 0;
        nextRound();
        return;
    }
    while (roundElapsed_ >= round - kTimeEpsilon) {
        // A round may end up to kTimeEpsilon early, where subtracting would go below 0. With
        // rounds of 1 s, 2.5 s runs two rounds and leaves 0.5.
        roundElapsed_ = roundElapsed_ > round ? roundElapsed_ - round : 0;
        if (!nextRound()) {
            return;
        }
    }
    update(static_cast<float>(roundElapsed_ / round));
}

void RepeatForever::update(float t) {
    if (!innerStarted_) {
        inner_->startWithTarget(target_);
        innerStarted_ = true;
    }
    inner_->update(t);
}

bool RepeatForever::nextRound() {
    // Held: the action may stop this one, which must not free it mid-call.
    RefPtr<ActionInterval> inner = inner_;
    // Goes through update() so that a round skipped whole by a long frame is still started before
    // it ends.
    update(1);
    if (target_ == nullptr) {
        return false;  // stopped from inside the round; stop() has ended it
    }
    inner->stop();
    innerStarted_ = false;
    return true;
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back != nullptr ? create(back) : nullptr;
}

}  // namespace ng
