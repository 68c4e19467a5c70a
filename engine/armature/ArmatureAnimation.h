#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace ng {

class Armature;
class Bone;
struct MovementData;

enum class MovementEventType {
    Start,         // the first frame after `play`
    Complete,      // a movement played once reached its end
    LoopComplete,  // a looping movement wrapped to its start
};

// Plays the movements of one armature. Time is counted in frames at 30 per second times the
// speed scale; the armature advances it in its per-frame update. Callbacks run inside that
// update and may call anything here (play another movement, stop, ...): what the call changes
// takes effect at once and the rest of the old frame's events are dropped.
class ArmatureAnimation {
public:
    static constexpr float kFramesPerSecond = 30;
    // Passes of a looping movement one update plays out with their events at most; further
    // whole passes of an enormous frame are skipped.
    static constexpr int kMaxPassesPerUpdate = 1000;

    // (bone of the event, event name, the event's frame, the frame the playhead is at).
    using FrameEventCallback = std::function<void(Bone*, const std::string& eventName,
                                                  int originFrameIndex, int currentFrameIndex)>;
    using MovementEventCallback =
        std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Plays `movementName` from frame 0. `durationTo`: frames over which the pose blends from
    // the present one (-1: the movement's own default). `loop`: -1 the movement's own flag, 0
    // once, > 0 for ever. An unknown name is logged and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // The same by the movement's place in the file (0 first).
    void playWithIndex(int movementIndex, int durationTo = -1, int loop = -1);

    // Moves the playhead of the current movement to `frameIndex` (clamped to 0 .. its length)
    // and plays on from there; events from that frame on fire again. Nothing without a
    // movement.
    void gotoAndPlay(int frameIndex);
    // The same, but stands still there until `resume`.
    void gotoAndPause(int frameIndex);
    void pause();
    // Continues a paused movement.
    void resume();
    // Ends playback where it stands (the pose stays; `resume` does not restart it).
    void stop();

    // Multiplies the playing rate; 1 plays 30 frames per second. Default 1; a value below 0 or
    // not finite is taken as 0 (logged).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The movement playing or last played, or "" when none was.
    const std::string& getCurrentMovementID() const;
    const MovementData* getCurrentMovementData() const { return movement_; }
    // The frame the playhead is in (whole frames, 0 .. the movement's length).
    int getCurrentFrameIndex() const;
    // The playhead in fractional frames.
    float getCurrentFrame() const { return frame_; }
    // Length in frames of the movement `movementName`, or 0 (logged) when it has none.
    int getMovementDuration(const std::string& movementName) const;
    int getMovementCount() const;

    // A movement is advancing (not paused, stopped or complete).
    bool isPlaying() const { return movement_ != nullptr && playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // A movement played once has reached its end.
    bool isComplete() const { return complete_; }

    void setFrameEventCallFunc(FrameEventCallback callback);
    void setMovementEventCallFunc(MovementEventCallback callback);

    // How far the pose has blended into the current movement: 0 (the old pose) to 1.
    float getBlendWeight() const;

    // Advances by `dt` seconds; called by the armature once per frame.
    void update(float dt);

private:
    void start(const MovementData& movement, int durationTo, int loop);
    void moveTo(int frameIndex, bool paused);
    // Fires the events not yet fired in this pass up to frame `upTo`; false when a callback
    // took over.
    bool fireEvents(int upTo);
    std::size_t firstEventAtOrAfter(int frame) const;
    // False when a callback took over.
    bool emitMovementEvent(MovementEventType type);

    Armature& armature_;
    const MovementData* movement_ = nullptr;
    float frame_ = 0;
    // Index in the movement's events of the next one to fire in this pass.
    std::size_t nextEvent_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    float speedScale_ = 1;
    float blendFrames_ = 0;
    float blendElapsed_ = 0;
    // Changes on every call that takes over the playhead, so that an update can tell that a
    // callback did.
    unsigned takeovers_ = 0;
    FrameEventCallback frameEventCallback_;
    MovementEventCallback movementEventCallback_;
};

}  // namespace ng
