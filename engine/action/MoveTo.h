#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace ng {

// Moves the target in a straight line from where it stands when the action starts to
// `position` over `duration` seconds, and ends exactly there. Not additive: each update sets
// the position on the line.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // Null: a move to a point has no reverse.
    MoveTo* reverse() const override { return nullptr; }

protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    // The point on the way at progress `t` (0 < t < 1).
    virtual Vec2 pointAt(float t) const;

    Vec2 start_;
    Vec2 end_;
};

}  // namespace ng
