#pragma once

#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ng {

// Runs actions together, all starting at once; its duration is the longest of theirs. Each
// action ends at its own duration and is left alone after that. Null actions are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(std::convertible_to<Actions, FiniteTimeAction*>&&...) static Spawn* create(
        Actions... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // Runs backwards in time: each reversed action ends when the spawn ends (a shorter one
    // waits first). Null when one of the actions has no reverse.
    Spawn* reverse() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

    enum class State { Waiting, Running, Finished };
    struct Member {
        RefPtr<FiniteTimeAction> action;
        State state = State::Waiting;
    };
    std::vector<Member> members_;
};

}  // namespace ng
