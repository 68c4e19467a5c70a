#pragma once

#include <functional>

namespace ng {
class Node;
}

namespace nestguard {

// The battle's corner buttons (pause, speed): plain pictures that claim a touch landing on
// them, before the field hears it, and answer it at once.
class HudButton {
public:
    // `pressed` runs for a touch inside `button`'s picture; false lets the touch through, to
    // the field, as one outside it goes.
    static void listen(ng::Node* button, std::function<bool()> pressed);
};

}  // namespace nestguard
