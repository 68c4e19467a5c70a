/*
 * Adds JumpBy's hop height to MoveTo's straight path; MoveTo::update() bypasses pointAt() at t >=
 * 1, so the hops can't shift the landing point.
 */
#include "engine/action/JumpTo.h"

#include "engine/action/JumpBy.h"

namespace ng {

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

Vec2 JumpTo::pointAt(float t) const {
    return MoveTo::pointAt(t) + Vec2{0, JumpBy::hopHeight(t, height_, jumps_)};
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), end_, height_, jumps_);
}

}  // namespace ng
