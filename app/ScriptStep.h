#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Vec2.h"

namespace nestguard {

// One line of a touch script, what a person does at one frame:
//   "FRAME tap NAME"                 tap the widget or node called NAME (or tagged NAME, when
//                                    NAME is a whole number), at its centre;
//   "FRAME touch X Y"                tap the point (X, Y);
//   "FRAME drag X1 Y1 X2 Y2 FRAMES"  put a finger down at (X1, Y1) and move it to (X2, Y2)
//                                    over FRAMES frames.
// Frames count from 1, points are design points; blank lines and "#" comments say nothing.
struct ScriptStep {
    enum class Kind { Tap, Touch, Drag };

    long frame = 1;
    Kind kind = Kind::Touch;
    std::string name;  // Tap
    ng::Vec2 from;     // Touch, Drag
    ng::Vec2 to;       // Drag
    long frames = 0;   // Drag, at least 1

    bool operator==(const ScriptStep&) const = default;
};

// Reads one line that is not a comment; nullopt when it is no step (an unknown verb, a frame
// below 1, a missing or extra field, a number that does not parse or is not finite, a drag of
// fewer than one frame).
std::optional<ScriptStep> parseScriptStep(std::string_view line);

}  // namespace nestguard
