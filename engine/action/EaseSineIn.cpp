/*
 * Eases an inner action along a quarter cosine, slow at first, and reverses into EaseSineOut.
 */
#include "engine/action/EaseSineIn.h"

#include <cmath>
#include <numbers>

#include "engine/action/EaseSineOut.h"
#include "engine/base/Log.h"

namespace ng {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseSineIn::create: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseSineIn(action));
}

float EaseSineIn::ease(float t) const {
    // Half way gives 1 - cos(pi/4), about 0.29, so the second half covers the other 0.71.
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    // Without a reverse of the inner action there is nothing to ease, so the result is null.
    return back != nullptr ? EaseSineOut::create(back) : nullptr;
}

}  // namespace ng
