#pragma once

#include <functional>

#include "engine/input/EventListener.h"

namespace ng {

class Event;
class Touch;

// Hears touches one at a time. A listener that answers true from onTouchBegan claims that
// touch and hears its moved, ended and cancelled events; a listener without onTouchBegan
// claims nothing. A swallowing listener that claims a touch hides it from the listeners
// behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    // Default false.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool swallowTouches_ = false;
};

}  // namespace ng
