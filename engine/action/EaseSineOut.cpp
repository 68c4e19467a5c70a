/*
 * Eases an inner action with a sine curve that is steep first and flat at the end; played
 * backwards that is a slow start, so reverse() switches to EaseSineIn.
 */
#include "engine/action/EaseSineOut.h"

#include <cmath>
#include <numbers>

#include "engine/action/EaseSineIn.h"
#include "engine/base/Log.h"

namespace ng {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (action == nullptr) {
        log("EaseSineOut::create: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseSineOut(action));
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    // An inner action without a reverse gives null here, before create() would log it.
    return back != nullptr ? EaseSineIn::create(back) : nullptr;
}

}  // namespace ng
