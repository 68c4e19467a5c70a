#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ng {

// Runs actions one after the other; its duration is the sum of theirs. Time left over in a
// frame by one action goes to the next, so a chain of timed steps keeps to its total time and
// does not drift by a frame per step. Instant actions run when reached, several in one frame
// if the frame reaches them. Each action starts (reads its target's state) only when reached.
// Null actions are skipped; an empty sequence ends at once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(std::convertible_to<Actions, FiniteTimeAction*>&&...) static Sequence* create(
        Actions... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;

    std::size_t size() const { return actions_.size(); }

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    // Start time of action `i` within the sequence, seconds.
    double startOf(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each action within the sequence, seconds
    std::size_t current_ = 0;   // the action now running or next to start
    bool currentStarted_ = false;
};

}  // namespace ng
