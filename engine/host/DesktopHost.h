#pragma once

#include <functional>

namespace ng {

// The host methods of the desktop (and headless) program, registered on the class
// "HostActivity":
//   "getLocalDate" "()Ljava/lang/String;"  the engine clock's local time, "YYYY-MM-DD HH:MM:SS"
//   "getDeviceId"  "()Ljava/lang/String;"  a random id kept in "device-id" in the writable
//                                          folder, so every run on this machine gives the same
//   "showAdvert"   "()V"                   a log line (no adverts on the desktop)
//   "exitGame"     "()V"                   calls `onExit`
class DesktopHost {
public:
    static void install(std::function<void()> onExit);
};

}  // namespace ng
