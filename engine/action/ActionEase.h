#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace ng {

// Runs an interval action along an easing curve: same duration, same start and end, but the
// progress between follows `ease`. Derived classes name the curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(ActionTarget* target) override;
    // Ends exactly at 0 and 1, whatever the curve computes there.
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* action);
    // The eased progress for `t` in (0, 1).
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

}  // namespace ng
