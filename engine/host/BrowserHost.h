#pragma once

#include <functional>
#include <string>

namespace ng {

// The host methods of the browser build, on the class "HostActivity" as on the desktop
// (DesktopHost: the local date of the engine clock, which is the page's local time, and the
// device id kept in `deviceIdPath`, in the page's persistent storage); the page answers the
// other two:
//   "showAdvert" "()V"  calls the page's `Module.showAdvert()`, or logs when it has none
//   "exitGame"   "()V"  calls the page's `Module.exitGame()` when it has one, then `onExit`
class BrowserHost {
public:
    static void install(std::string deviceIdPath, std::function<void()> onExit);
};

}  // namespace ng
