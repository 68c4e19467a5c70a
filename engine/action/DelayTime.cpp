/*
 * Makes timed waits; a wait has no direction, so its reverse is a plain clone.
 */
#include "engine/action/DelayTime.h"

namespace ng {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

}  // namespace ng
