#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

// Turns the target to `degrees` over `duration` seconds the short way round (at most half a
// turn), ending at exactly `degrees`. A start rotation outside the turn of `degrees` is read
// as the same angle in that turn (400 turning to 90 goes from 40).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

    float end_;
    float turn_ = 0;  // signed degrees still to turn at the start, in (-180, 180]
};

}  // namespace ng
