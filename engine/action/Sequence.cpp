/*
 * Plays child actions one after another on a single timeline. The constructor stores the time at
 * which each child ends; update() turns progress into seconds, finishes the children whose end has
 * passed and shows the current one part-way. A child is started only when its turn comes, so it
 * sees the target as the earlier ones left it.
 */
#include "engine/action/Sequence.h"

namespace ng {

namespace {

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return static_cast<float>(total);
}

}  // namespace

// The base is initialised first, so the durations are summed before the list is moved into
// actions_.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    double end = 0;
    for (const auto& action : actions_) {
        end += action->getDuration();
        // Durations of 1, 2 and 0.5 s give ends of 1, 3 and 3.5.
        ends_.push_back(end);
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    for (FiniteTimeAction* action : actions) {
        // Null entries are dropped; a list with nothing left makes a sequence of duration 0.
        if (action != nullptr) {
            held.emplace_back(action);
        }
    }
    return autoreleased(new Sequence(std::move(held)));
}

void Sequence::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    double now = t >= 1 ? getDuration() : t * static_cast<double>(getDuration());
    while (current_ < actions_.size()) {
        // Held: the action may end this sequence, which must not free it mid-call.
        RefPtr<FiniteTimeAction> action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = startOf(current_);
        // With children of 1 and 2 s, t = 0.5 is 1.5 s: the first gets finished and the second
        // shows progress 0.25. At t >= 1 all the remaining children finish.
        if (t < 1 && now < ends_[current_] - kTimeEpsilon) {
            action->update(progressOf(now - start, action->getDuration()));
            return;
        }
        action->update(1);
        if (target_ == nullptr) {
            return;  // stopped from inside the action; stop() has ended it
        }
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // After the last child current_ equals the size, so there is nothing left to stop.
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Last child first, each one reversed; a single child without a reverse makes the whole result
    // null.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace ng
