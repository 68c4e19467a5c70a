#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Vec2.h"
#include "engine/input/TouchPhase.h"

namespace nestguard {

// One touch of a recording: in which frame it was delivered, and what it was. A line of a
// recording file reads "FRAME PHASE ID X Y", for example "312 began 0 402.5 511", with the
// phase one of "began", "moved", "ended", "cancelled" and the point in design points. The
// numbers are written so that reading them back gives the very same floats.
struct RecordedTouch {
    long frame = 0;  // frames since the program started; the first frame is 1
    ng::TouchPhase phase = ng::TouchPhase::Began;
    int id = 0;
    ng::Vec2 location;

    bool operator==(const RecordedTouch&) const = default;
};

// The line for `touch`, without a line break.
std::string formatRecordedTouch(const RecordedTouch& touch);

// Reads one line. Nullopt for a line that is not a touch: blank, a "#" comment, or broken (a
// frame below 1, an unknown phase, a negative id, a missing or extra field, a number that does
// not parse or is not finite).
std::optional<RecordedTouch> parseRecordedTouch(std::string_view line);

}  // namespace nestguard
