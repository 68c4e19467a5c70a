/*
 * Interpolates a percentage on a target that also implements PercentageTarget. The cast is made
 * once, at the start, and bar_ keeps its result for update() until stop() clears it.
 */
#include "engine/action/ProgressTo.h"

#include "engine/action/ActionTarget.h"
#include "engine/action/PercentageTarget.h"
#include "engine/base/Log.h"

namespace ng {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return autoreleased(new ProgressTo(duration, percent));
}

void ProgressTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    // Gives null when the target's actual class is no PercentageTarget; update() then does
    // nothing.
    bar_ = dynamic_cast<PercentageTarget*>(target);
    if (bar_ == nullptr) {
        log("ProgressTo: target \"%s\" shows no percentage; nothing to do",
            target->getName().c_str());
        return;
    }
    from_ = bar_->getPercentage();
}

void ProgressTo::update(float t) {
    if (bar_ != nullptr) {
        // At the end to_ is set as it is, free of rounding.
        bar_->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
    }
}

void ProgressTo::stop() {
    bar_ = nullptr;
    ActionInterval::stop();
}

ProgressTo* ProgressTo::clone() const {
    return create(getDuration(), to_);
}

}  // namespace ng
