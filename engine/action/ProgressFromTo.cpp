/*
 * Reuses ProgressTo's interpolation and replaces only its starting percentage.
 */
#include "engine/action/ProgressFromTo.h"

namespace ng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return autoreleased(new ProgressFromTo(duration, fromPercent, toPercent));
}

void ProgressFromTo::startWithTarget(ActionTarget* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which sets from_ to the bar's current percentage. On a target
    // without a percentage the value goes unused.
    from_ = start_;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), start_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(getDuration(), to_, start_);
}

}  // namespace ng
