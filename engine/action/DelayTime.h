#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

// Does nothing for `duration` seconds (a wait inside a sequence). 0 is a valid, empty wait.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace ng
