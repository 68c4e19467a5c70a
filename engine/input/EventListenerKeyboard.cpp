/*
 * Creates keyboard listeners on the heap, autoreleased, so callers keep one by retaining it.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace ng {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace ng
