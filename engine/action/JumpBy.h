#pragma once

#include "engine/action/MoveBy.h"

namespace ng {

// Moves the target by `delta` over `duration` seconds in `jumps` hops, each rising `height`
// design points above the straight line (parabolic). Additive like MoveBy. 0 jumps is a
// plain move.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;

    // Height above the straight line at progress `t` of `jumps` hops of `height`.
    static float hopHeight(float t, float height, int jumps);

protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : MoveBy(duration, delta), height_(height), jumps_(jumps) {}
    Vec2 offsetAt(float t) const override;

private:
    float height_;
    int jumps_;
};

}  // namespace ng
