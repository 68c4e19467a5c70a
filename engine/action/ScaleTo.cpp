/*
 * Interpolates both axes separately from the scale read at the start to the end fields, which
 * ScaleBy computes anew at each start.
 */
#include "engine/action/ScaleTo.h"

#include "engine/action/ActionTarget.h"

namespace ng {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t >= 1) {
        // Sets the end itself, as the interpolation could miss it by rounding.
        target_->setScale(endX_, endY_);
        return;
    }
    // From 1 to 3, t = 0.25 gives 1.5.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

}  // namespace ng
