#pragma once

#include <string>

namespace nestguard {

// Where the game's sound effects are found.
class SoundFiles {
public:
    // The current instance: the one the game's services own while they live.
    static SoundFiles* getInstance();

    // The file of a sound effect: its name followed by ".ogg".
    std::string soundsfileshipei(const std::string& name);
};

}  // namespace nestguard
