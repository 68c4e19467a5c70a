/*
 * Eases an inner action by a power of two and reverses into EaseExponentialOut.
 */
#include "engine/action/EaseExponentialIn.h"

#include <cmath>

#include "engine/action/EaseExponentialOut.h"
#include "engine/base/Log.h"

namespace ng {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseExponentialIn::create: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseExponentialIn(action));
}

float EaseExponentialIn::ease(float t) const {
    // Half way gives 2^-5, about 0.03; near 0 it gives about 0.001, and ActionEase supplies the
    // exact 0.
    return std::exp2(10 * (t - 1));
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    // Null when the inner action has no reverse.
    return back != nullptr ? EaseExponentialOut::create(back) : nullptr;
}

}  // namespace ng
