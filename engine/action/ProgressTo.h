#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

class PercentageTarget;

// Changes the percentage of a progress bar (a target that is a PercentageTarget) from its value
// at the start to `percent` over `duration` seconds. On any other target it does nothing
// (logged).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    void stop() override;
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }

protected:
    ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}

    PercentageTarget* bar_ = nullptr;
    float from_ = 0;
    float to_;
};

}  // namespace ng
