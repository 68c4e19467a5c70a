/*
 * Eases an inner action with a cosine curve that is symmetric about its middle, so the reverse is
 * this same ease around the reversed inner action.
 */
#include "engine/action/EaseSineInOut.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace ng {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseSineInOut::create: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseSineInOut(action));
}

float EaseSineInOut::ease(float t) const {
    // At t = 0.25 this gives (1 - 0.707) / 2, about 0.146.
    return (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back != nullptr ? EaseSineInOut::create(back) : nullptr;
}

}  // namespace ng
