#pragma once

#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"

namespace ng {

// A key that was released.
class EventKeyboard : public Event {
public:
    explicit EventKeyboard(KeyCode key) : Event(Type::Keyboard), key_(key) {}

    KeyCode getKeyCode() const { return key_; }

private:
    KeyCode key_;
};

}  // namespace ng
