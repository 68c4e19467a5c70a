/*
 * Creates touch listeners that start with one reference, which the autorelease pool drops later.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace ng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace ng
