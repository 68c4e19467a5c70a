#pragma once

#include <functional>
#include <string>

namespace ng {

// The host methods of the desktop (and headless) program, registered on the class
// "HostActivity":
//   "getLocalDate" "()Ljava/lang/String;"  the engine clock's local time, "YYYY-MM-DD HH:MM:SS"
//   "getDeviceId"  "()Ljava/lang/String;"  a random id kept in the file `deviceIdPath`, made
//                                          on first use, so every later run reading that file
//                                          gives the same; a damaged file gets a log line and
//                                          is replaced by a new id
//   "showAdvert"   "()V"                   a log line (no adverts on the desktop)
//   "exitGame"     "()V"                   calls `onExit` (null: nothing happens)
class DesktopHost {
public:
    static void install(std::string deviceIdPath, std::function<void()> onExit);
};

}  // namespace ng
