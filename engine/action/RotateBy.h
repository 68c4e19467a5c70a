#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

// Turns the target by `degrees` (positive clockwise on screen) over `duration` seconds, from
// its rotation at the start. The rotation is not wrapped: a full turn adds 360.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

    float angle_;
    float start_ = 0;
};

}  // namespace ng
