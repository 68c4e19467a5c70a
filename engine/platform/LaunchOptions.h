#pragma once

#include <optional>
#include <string>

namespace ng {

// What the command line asked of the game itself, for its start-up to read without knowing
// the program's options. The program fills it in before the application delegate starts.
struct LaunchOptions {
    // Start straight in this battle level (the program takes 0 endless, 1..60 and 500 the
    // prologue); none: the usual start.
    std::optional<int> level;
    // A bot plays, through the same touch path as a finger.
    bool autoplay = false;
    // Touch recording to write, or to play back; "" for none.
    std::string recordPath;
    std::string replayPath;
    // Start in the unit gallery (every monster, egg and shot on one screen) instead.
    bool gallery = false;

    static LaunchOptions& getInstance() {
        static LaunchOptions options;
        return options;
    }
};

}  // namespace ng
