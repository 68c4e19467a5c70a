#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ng {

// Runs `action` `times` times in a row (restarting it each time from where the target then
// stands); its duration is `times` times the action's. Time left over by one round goes to the
// next. 0 times ends at once without running the action. Null for a null action.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;  // rounds finished in this run
    bool innerStarted_ = false;
};

}  // namespace ng
