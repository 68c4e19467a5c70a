#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

// Blinks the target `times` times over `duration` seconds: each blink hides it for the first
// half of its slice and shows it for the second. When the action ends or is stopped the
// target gets back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

private:
    Blink(float duration, int times) : ActionInterval(duration), times_(times) {}

    int times_;
    bool wasVisible_ = true;
};

}  // namespace ng
