/*
 * Toggles the target's visibility by progress and restores the starting state on stop.
 */
#include "engine/action/Blink.h"

#include <cmath>

#include "engine/action/ActionTarget.h"

namespace ng {

Blink* Blink::create(float duration, int times) {
    return autoreleased(new Blink(duration, times));
}

void Blink::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (times_ <= 0 || t >= 1) {
        return;
    }
    float slice = 1.0f / static_cast<float>(times_);
    // With times_ 2 the slice is 0.5: t 0.1 hides the target, t 0.3 shows it, t 0.6 hides it
    // again.
    target_->setVisible(std::fmod(t, slice) >= slice / 2);
}

void Blink::stop() {
    // Restored before the base stop clears target_.
    if (target_ != nullptr) {
        target_->setVisible(wasVisible_);
    }
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(getDuration(), times_);
}

Blink* Blink::reverse() const {
    return clone();
}

}  // namespace ng
