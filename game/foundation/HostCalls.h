#pragma once

#include <string>

namespace nestguard {

// What the game asks of the host application's "HostActivity", at every call.
class HostCalls {
public:
    // The current instance: the one the game's services own while they live.
    static HostCalls* getInstance();

    // The local date and time "YYYY-MM-DD HH:MM:SS"; "2014-11-27 20:56:30" without a host.
    std::string getLocalDate();
    // The device's id; empty without a host.
    std::string getDeviceId();
    void showAdvert();
    // Asks the host to close the game; nothing happens without such a host method.
    void exitGame();
};

}  // namespace nestguard
