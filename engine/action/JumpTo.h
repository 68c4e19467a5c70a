#pragma once

#include "engine/action/MoveTo.h"

namespace ng {

// Jumps the target from where it stands when the action starts to `position` over `duration`
// seconds in `jumps` hops of `height` design points (see JumpBy); ends exactly there.
class JumpTo : public MoveTo {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

protected:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : MoveTo(duration, position), height_(height), jumps_(jumps) {}
    Vec2 pointAt(float t) const override;

private:
    float height_;
    int jumps_;
};

}  // namespace ng
