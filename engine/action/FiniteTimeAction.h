#pragma once

#include "engine/action/Action.h"

namespace ng {

// An action that ends after a known time: `getDuration()` seconds, 0 for instant actions.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    // Negative or undefined durations count as 0.
    explicit FiniteTimeAction(float duration);

    // Progress 0..1 of a child `elapsed` seconds into its `duration` (1 for an empty one).
    static float progressOf(double elapsed, double duration);

private:
    float duration_;
};

}  // namespace ng
