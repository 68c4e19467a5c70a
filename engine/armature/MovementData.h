#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace ng {

// A bone's pose relative to its rest pose: offsets are added, scales multiply.
struct BonePose {
    Vec2 offset;         // points
    float rotation = 0;  // degrees, positive clockwise
    float scaleX = 1;
    float scaleY = 1;
    float opacity = 255;  // 0-255, multiplies the armature's cascaded opacity

    // The pose `weight` of the way from `from` to `to` (0 gives `from`, 1 gives `to`).
    static BonePose lerp(const BonePose& from, const BonePose& to, float weight);
};

// One key of one bone.
struct BoneKey {
    int frame = 0;
    BonePose pose;
    std::optional<int> display;  // display index from this key on (-1 hides); none keeps it
    bool tween = true;           // ease linearly to the next key; false holds until it
};

// A named event at a frame of a movement, reported through the frame-event callback.
struct FrameEventData {
    int frame = 0;
    std::string name;
    int bone = 0;  // index of the bone the event is reported with
};

// One movement of an armature. Time is counted in frames at 30 per second; the playhead runs
// from frame 0 to frame `frames`.
struct MovementData {
    std::string name;
    int frames = 1;  // length, >= 1
    bool loop = false;
    int durationTo = 0;  // default blend time into this movement, in frames
    // Keys per bone (indexed like the armature's bones), sorted by frame; empty: rest pose.
    std::vector<std::vector<BoneKey>> boneKeys;
    // Sorted by frame; equal frames keep file order.
    std::vector<FrameEventData> events;

    // The movement's length in frames.
    int getRawDuration() const { return frames; }

    // The pose of bone `bone` at `frame` (fractional), and the display index of the key in
    // force then, if that key sets one.
    BonePose sample(std::size_t bone, float frame, std::optional<int>* display) const;
};

}  // namespace ng
