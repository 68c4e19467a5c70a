#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace ng {

// Moves the target by `delta` design points over `duration` seconds. Additive: each update
// applies only its change since the previous one, so moves made meanwhile by other actions or
// code (another MoveBy, a screen shake) are kept and add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    // How far this action has taken the target at progress `t`.
    virtual Vec2 offsetAt(float t) const;

    Vec2 delta_;

private:
    Vec2 start_;     // where the target would be without this action's own part
    Vec2 previous_;  // where this action last put the target
};

}  // namespace ng
