#pragma once

#include "engine/action/ProgressTo.h"

namespace ng {

// Like ProgressTo, but starting from `fromPercent` whatever the bar shows at the start.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);

    void startWithTarget(ActionTarget* target) override;
    ProgressFromTo* clone() const override;
    // From `toPercent` back to `fromPercent`.
    ProgressFromTo* reverse() const override;

private:
    ProgressFromTo(float duration, float fromPercent, float toPercent)
        : ProgressTo(duration, toPercent), start_(fromPercent) {}

    float start_;
};

}  // namespace ng
