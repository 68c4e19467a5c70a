/*
 * Plays a set of actions side by side by giving each its own progress, worked out from one shared
 * clock. `update` turns the spawn's progress into seconds, starts the members still waiting, and
 * stops each one that reaches its end. A per-member state records how far that has gone, so that
 * `stop` ends just the members that are running.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"

namespace ng {

namespace {

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

}  // namespace

// The base reads the durations before the body moves the actions out, so this order matters. An
// empty list gives duration 0.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)) {
    for (auto& action : actions) {
        members_.push_back({std::move(action)});
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    for (FiniteTimeAction* action : actions) {
        if (action != nullptr) {
            held.emplace_back(action);
        }
    }
    return autoreleased(new Spawn(std::move(held)));
}

// Members are only marked here; each is started by the first `update`, just before its own first
// step.
void Spawn::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    for (Member& member : members_) {
        member.state = State::Waiting;
    }
}

void Spawn::update(float t) {
    double now = t >= 1 ? getDuration() : t * static_cast<double>(getDuration());
    for (Member& member : members_) {
        if (member.state == State::Finished) {
            continue;
        }
        // Held: the action may end this spawn, which must not free it mid-call.
        RefPtr<FiniteTimeAction> action = member.action;
        if (member.state == State::Waiting) {
            action->startWithTarget(target_);
            member.state = State::Running;
        }
        // At the end every remaining member gets exactly 1, so rounding cannot leave one
        // unfinished.
        float progress = t >= 1 ? 1 : progressOf(now, action->getDuration());
        action->update(progress);
        if (target_ == nullptr) {
            return;  // stopped from inside the action; stop() has ended it
        }
        if (progress >= 1) {
            action->stop();
            member.state = State::Finished;
        }
    }
}

void Spawn::stop() {
    for (Member& member : members_) {
        if (member.state == State::Running) {
            // Marked before the call, so that a nested `stop` does not end the same member twice.
            member.state = State::Finished;
            member.action->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Member& member : members_) {
        copies.push_back(member.action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Member& member : members_) {
        FiniteTimeAction* back = member.action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        // In a 4 s spawn a 1 s action is reversed as a 3 s wait and then 1 s of playing back. The
        // longest one needs no wait.
        float wait = getDuration() - member.action->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), back) : back);
    }
    return create(reversed);
}

}  // namespace ng
