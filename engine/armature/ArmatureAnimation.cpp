/*
 * Moves a playhead through one movement, reports the events it crosses and handles the end or the
 * wrap. `play` goes through `start` and `moveTo`, which pose the armature at once; `update`
 * changes only the playhead and leaves the posing to the armature. Callbacks may re-enter this
 * class, so the code around them compares `takeovers_` before and after, and the running update
 * gives up when it has changed.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

namespace ng {

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const auto& data = armature_.getArmatureData();
    int index = data.findMovement(movementName);
    if (index < 0) {
        log("armature \"%s\" has no movement \"%s\"", data.name.c_str(), movementName.c_str());
        return;
    }
    start(data.movements[static_cast<std::size_t>(index)], durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int movementIndex, int durationTo, int loop) {
    const auto& data = armature_.getArmatureData();
    if (movementIndex < 0 || movementIndex >= getMovementCount()) {
        log("armature \"%s\" has no movement number %d", data.name.c_str(), movementIndex);
        return;
    }
    start(data.movements[static_cast<std::size_t>(movementIndex)], durationTo, loop);
}

// The old pose is captured first, because `moveTo` re-poses the bones. The blend fields are also
// set before it, since that posing reads the blend weight. The Start event waits for the next
// `update`, so `play` itself calls no callback.
void ArmatureAnimation::start(const MovementData& movement, int durationTo, int loop) {
    armature_.captureBlendPose();
    movement_ = &movement;
    loop_ = loop < 0 ? movement.loop : loop > 0;
    blendFrames_ = static_cast<float>(durationTo < 0 ? movement.durationTo : durationTo);
    blendElapsed_ = 0;
    startPending_ = true;
    moveTo(0, false);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    moveTo(frameIndex, false);
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    moveTo(frameIndex, true);
}

void ArmatureAnimation::moveTo(int frameIndex, bool paused) {
    if (movement_ == nullptr) {
        log("armature \"%s\": go to frame %d with no movement played",
            armature_.getArmatureData().name.c_str(), frameIndex);
        return;
    }
    // The length itself is allowed, which puts the playhead on the end; the next playing update
    // then completes or wraps the movement.
    int frame = std::clamp(frameIndex, 0, movement_->frames);
    frame_ = static_cast<float>(frame);
    nextEvent_ = firstEventAtOrAfter(frame);
    // Set even after a stop or completion, so a jump makes the movement playable again.
    playing_ = true;
    paused_ = paused;
    complete_ = false;
    ++takeovers_;
    // Posed here because a paused armature gets no refresh from its update.
    armature_.refreshPose();
}

void ArmatureAnimation::pause() {
    if (playing_) {
        paused_ = true;
        ++takeovers_;
    }
}

void ArmatureAnimation::resume() {
    // Leaves `playing_` alone, which is why a stopped movement stays stopped.
    paused_ = false;
}

void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    ++takeovers_;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(scale >= 0) || std::isinf(scale)) {
        log("armature \"%s\": speed scale %g taken as 0", armature_.getArmatureData().name.c_str(),
            static_cast<double>(scale));
        scale = 0;
    }
    speedScale_ = scale;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return movement_ != nullptr ? movement_->name : kNone;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return static_cast<int>(frame_);
}

int ArmatureAnimation::getMovementDuration(const std::string& movementName) const {
    const auto& data = armature_.getArmatureData();
    int index = data.findMovement(movementName);
    if (index < 0) {
        log("armature \"%s\" has no movement \"%s\"; its length is taken as 0", data.name.c_str(),
            movementName.c_str());
        return 0;
    }
    return data.movements[static_cast<std::size_t>(index)].frames;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(armature_.getArmatureData().movements.size());
}

void ArmatureAnimation::setFrameEventCallFunc(FrameEventCallback callback) {
    frameEventCallback_ = std::move(callback);
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) {
    movementEventCallback_ = std::move(callback);
}

// A blend of 0 frames gives 1 without dividing; 3 frames into a blend of 10 give 0.3.
float ArmatureAnimation::getBlendWeight() const {
    return blendElapsed_ >= blendFrames_ ? 1.0f : blendElapsed_ / blendFrames_;
}

void ArmatureAnimation::update(float dt) {
    if (!isPlaying()) {
        return;
    }
    // With `dt` 0.1 and speed 2 this is 6 frames.
    float delta = dt * kFramesPerSecond * speedScale_;
    // The blend runs on its own count, so a wrap of the playhead does not restart it.
    blendElapsed_ += delta;
    if (startPending_) {
        startPending_ = false;
        if (!emitMovementEvent(MovementEventType::Start)) {
            return;
        }
    }
    // In a looping movement of 10 frames, playhead 8 plus 5 gives 13: events up to 10 fire, the
    // playhead wraps to 3, and the next pass fires those from 0 to 3.
    float frame = frame_ + delta;
    // One pass per iteration: a long frame may run a looping movement through several.
    for (int pass = 1;; ++pass) {
        auto end = static_cast<float>(movement_->frames);
        if (frame < end) {
            frame_ = frame;
            fireEvents(static_cast<int>(frame));
            return;
        }
        // Set before the events fire, so their callbacks find the playhead at the end.
        frame_ = end;
        if (!fireEvents(movement_->frames)) {
            return;
        }
        if (!loop_) {
            // The flags change before the callback, so a `play` made inside it is not overwritten.
            playing_ = false;
            complete_ = true;
            emitMovementEvent(MovementEventType::Complete);
            return;
        }
        // Whole passes beyond the limit are skipped, so that an absurd speed cannot hang.
        frame = pass < kMaxPassesPerUpdate ? frame - end : std::fmod(frame, end);
        frame_ = frame;
        // Rewound before the callback, so that a jump made there keeps its own event position.
        nextEvent_ = 0;
        if (!emitMovementEvent(MovementEventType::LoopComplete)) {
            return;
        }
    }
}

bool ArmatureAnimation::fireEvents(int upTo) {
    // A counter is compared and not the movement, since a callback may replay the same one.
    unsigned takeovers = takeovers_;
    const auto& events = movement_->events;
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= upTo) {
        // Moved on before the call, so that an update run from inside the callback does not
        // fire the event again.
        const FrameEventData& event = events[nextEvent_++];
        if (frameEventCallback_) {
            frameEventCallback_(armature_.getBoneAt(static_cast<std::size_t>(event.bone)),
                                event.name, event.frame, upTo);
            if (takeovers != takeovers_) {
                return false;
            }
        }
    }
    return true;
}

// The binary search relies on events sorted by frame. With events at 0, 5, 5 and 9, frame 5 gives
// index 1, so both events at 5 fire again; past the last event the result is the event count.
std::size_t ArmatureAnimation::firstEventAtOrAfter(int frame) const {
    const auto& events = movement_->events;
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const FrameEventData& event, int f) { return event.frame < f; });
    return static_cast<std::size_t>(it - events.begin());
}

bool ArmatureAnimation::emitMovementEvent(MovementEventType type) {
    if (!movementEventCallback_) {
        return true;
    }
    unsigned takeovers = takeovers_;
    movementEventCallback_(&armature_, type, movement_->name);
    return takeovers == takeovers_;
}

}  // namespace ng
