/*
 * Splits a script line into fields, checks the frame number, then lets the verb in the second
 * field choose a reader that fills its own part of the step. The field counts include the frame
 * and the verb, so a reader's operands begin at index 2. A step that fails a check is dropped
 * whole, not returned half filled.
 */
#include "app/ScriptStep.h"

#include <vector>

#include "app/LineFields.h"

namespace nestguard {

namespace {

using Fields = std::vector<std::string_view>;

// Indexes `at` and `at + 1` unchecked, so callers test the field count first.
std::optional<ng::Vec2> pointAt(const Fields& fields, std::size_t at) {
    std::optional<float> x = parseCoordinate(fields[at]);
    std::optional<float> y = parseCoordinate(fields[at + 1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return ng::Vec2{*x, *y};
}

// The fields after the frame and the verb, by verb; false when they do not fit it.
bool readTap(const Fields& fields, ScriptStep& step) {
    if (fields.size() != 3) {
        return false;
    }
    // Copied, because the field is only a view of the line and the step may outlive it.
    step.name = std::string(fields[2]);
    return true;
}

bool readTouch(const Fields& fields, ScriptStep& step) {
    std::optional<ng::Vec2> at = fields.size() == 4 ? pointAt(fields, 2) : std::nullopt;
    step.from = at.value_or(ng::Vec2{});
    return at.has_value();
}

bool readDrag(const Fields& fields, ScriptStep& step) {
    // Seven fields: "10 drag 100 200 300 400 30" starts at frame 10 and goes from (100, 200) to
    // (300, 400) over 30 frames.
    if (fields.size() != 7) {
        return false;
    }
    std::optional<ng::Vec2> from = pointAt(fields, 2);
    std::optional<ng::Vec2> to = pointAt(fields, 4);
    std::optional<long> frames = parseWholeNumber<long>(fields[6]);
    if (!from || !to || !frames || *frames < 1) {
        return false;
    }
    step.from = *from;
    step.to = *to;
    step.frames = *frames;
    return true;
}

}  // namespace

std::optional<ScriptStep> parseScriptStep(std::string_view line) {
    Fields fields = splitFields(line);
    if (fields.size() < 2) {
        return std::nullopt;
    }
    ScriptStep step;
    std::optional<long> frame = parseWholeNumber<long>(fields[0]);
    if (!frame || *frame < 1) {
        return std::nullopt;
    }
    step.frame = *frame;
    // Stays false for an unknown verb, which is then refused like a known verb with bad operands.
    bool read = false;
    if (fields[1] == "tap") {
        step.kind = ScriptStep::Kind::Tap;
        read = readTap(fields, step);
    } else if (fields[1] == "touch") {
        step.kind = ScriptStep::Kind::Touch;
        read = readTouch(fields, step);
    } else if (fields[1] == "drag") {
        step.kind = ScriptStep::Kind::Drag;
        read = readDrag(fields, step);
    }
    return read ? std::optional<ScriptStep>(step) : std::nullopt;
}

}  // namespace nestguard
