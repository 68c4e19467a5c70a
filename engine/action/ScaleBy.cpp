/*
 * Turns factors into an absolute end scale when the action starts and leaves the interpolation to
 * ScaleTo.
 */
#include "engine/action/ScaleBy.h"

#include "engine/base/Log.h"

namespace ng {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(ActionTarget* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the start scale: from 2, a factor of 1.5 ends at 3.
    // The factors stay unchanged for later runs.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) {
        log("ScaleBy::reverse: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(getDuration(), 1 / factorX_, 1 / factorY_);
}

}  // namespace ng
