/*
 * Eases an inner action so that most of the progress comes early; reversing yields
 * EaseExponentialIn.
 */
#include "engine/action/EaseExponentialOut.h"

#include <cmath>

#include "engine/action/EaseExponentialIn.h"
#include "engine/base/Log.h"

namespace ng {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseExponentialOut::create: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseExponentialOut(action));
}

float EaseExponentialOut::ease(float t) const {
    // Half way already gives 1 - 2^-5, about 0.97; near 1 it gives about 0.999, and ActionEase
    // supplies the exact 1.
    return 1 - std::exp2(-10 * t);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back != nullptr ? EaseExponentialIn::create(back) : nullptr;
}

}  // namespace ng
