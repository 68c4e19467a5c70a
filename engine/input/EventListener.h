#pragma once

#include "engine/base/Ref.h"

namespace ng {

// Base of every listener. A listener is registered with the EventDispatcher, which retains it
// while it is registered. A disabled listener hears nothing; a paused one neither (the
// dispatcher pauses the listeners of nodes that leave the running scene).
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }

    // Default true.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set by the dispatcher (pauseEventListenersForTarget); default false.
    bool isPaused() const { return paused_; }
    // True from registration until removal.
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
};

}  // namespace ng
