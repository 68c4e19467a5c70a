#pragma once

#include <string>
#include <vector>

namespace ng {

// A frame-by-frame animation of pictures, as read from an effect file.
struct EffectData {
    std::string name;  // for log lines
    // Picture file names in showing order (at least one): resolved against the effect file's
    // folder when the picture lies there, otherwise as written (found through the search paths).
    std::vector<std::string> frames;
    float frameRate = 30;  // pictures per second, > 0
    bool loop = false;
    bool removeAtEnd = false;  // a non-looping effect removes itself from its parent at its end

    // Seconds one pass through all pictures takes.
    float duration() const { return static_cast<float>(frames.size()) / frameRate; }
};

}  // namespace ng
