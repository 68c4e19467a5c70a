/*
 * Adds parabolic hops to MoveBy's straight path by overriding offsetAt(), so MoveBy's additive
 * update() works unchanged.
 */
#include "engine/action/JumpBy.h"

#include <cmath>

namespace ng {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

float JumpBy::hopHeight(float t, float height, int jumps) {
    if (jumps <= 0) {
        return 0;
    }
    // Progress within the current hop: with 2 jumps, t = 0.25 gives 0.5, the top; t = 1 gives 0,
    // back on the line.
    float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return height * 4 * phase * (1 - phase);
}

Vec2 JumpBy::offsetAt(float t) const {
    return delta_ * t + Vec2{0, hopHeight(t, height_, jumps_)};
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(getDuration(), -delta_, height_, jumps_);
}

}  // namespace ng
