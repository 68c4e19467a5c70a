/*
 * Pairs a touch with the phase being reported, holding the touch by plain pointer, so the event
 * must not outlive it.
 */
#pragma once

#include "engine/input/Event.h"
#include "engine/input/TouchPhase.h"

namespace ng {

class Touch;

// One phase of one touch.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}

    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    TouchPhase phase_;
    Touch* touch_;
};

}  // namespace ng
