#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace ng {

// An action spread over its duration. Stepping adds frame time to `getElapsed()` and shows the
// matching progress; the first step already counts its whole frame, so an action started
// between two frames is done in the frame where its duration has passed.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(ActionTarget* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds stepped since the start (0 until the first step).
    float getElapsed() const { return static_cast<float>(elapsed_); }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0;  // summed in double: an action may run for minutes of 1/60 s frames
};

}  // namespace ng
