#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace nestguard {

// How the game's buttons answer a finger: they shrink to 90 % with a click while held, spring
// back to exactly the scale they had when let go, and act only when let go on the button,
// once in a frame however many fingers are let go on it.
class ButtonFeel {
public:
    using Action = std::function<void()>;

    // The pressing feel: `sender` is the button that reported `type`.
    static void press(ng::Ref* sender, ng::TouchEventType type, const Action& action);
    // The plain feel of the menus' return and close buttons: on ended, a click and the action.
    static void tap(ng::TouchEventType type, const Action& action);
    // The click sound, when sound is on.
    static void playClick();
};

}  // namespace nestguard
