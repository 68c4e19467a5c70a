#pragma once

#include <functional>

namespace ng {

// The window's fullscreen, for what the game offers the player beside the fullscreen keys: the
// runner that owns a desktop window installs how to read and set it while it runs; without one
// (headless, the browser's page) there is no switch and setting it does nothing. Main thread
// only.
class FullscreenSwitch {
public:
    struct Hooks {
        std::function<bool()> isOn;
        std::function<void(bool full)> set;
    };

    // Null hooks (or hooks with a part missing): no switch.
    static void install(Hooks hooks);
    static bool isAvailable();
    // False without a switch.
    static bool isOn();
    static void set(bool full);

    // Who is told each time the window enters or leaves fullscreen, by the switch or by the
    // fullscreen keys (null: nobody), so that the player's setting follows the window.
    static void observe(std::function<void(bool full)> observer);
    // Called by the runner once the window has changed.
    static void changed(bool full);

private:
    static Hooks& hooks();
    static std::function<void(bool full)>& observer();
};

}  // namespace ng
