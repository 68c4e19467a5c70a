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

private:
    static Hooks& hooks();
};

}  // namespace ng
