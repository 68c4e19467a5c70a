/*
 * Holds a duration that is never negative and turns elapsed time into progress.
 */
#include "engine/action/FiniteTimeAction.h"

#include <algorithm>

namespace ng {

// The comparison is false for NaN, which therefore becomes 0.
FiniteTimeAction::FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}

float FiniteTimeAction::progressOf(double elapsed, double duration) {
    // Also keeps the division below away from 0.
    if (duration <= kTimeEpsilon || elapsed >= duration - kTimeEpsilon) {
        return 1;
    }
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace ng
