#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "app/ScriptStep.h"
#include "engine/base/Vec2.h"

namespace ng {
class EventDispatcher;
}

namespace nestguard {

// Plays a touch script (see ScriptStep): before each frame the runner hands it the frame's
// number and it queues that frame's touches through the dispatcher, as a finger would make
// them. A tap or touch puts a finger down in its frame and lifts it at the same point in the
// next; a drag puts it down in its frame, moves it in a straight line over the next FRAMES
// frames and lifts it in the frame after the last move. A tap by name looks for its target in
// the scene running when its frame begins and logs a "tap" event {name}. Each step has a
// finger of its own, the lowest id from kFirstFingerId not held by another step, so steps may
// overlap and keep clear of the bot's fingers.
//
// A finger's touches are made frame by frame as they come, so what a script costs grows with
// its steps and the fingers held at once, never with how long a drag lasts.
class TouchScript {
public:
    static constexpr int kFirstFingerId = 100;
    // Bounds of what a script may ask, far past any script a person writes: the last frame a
    // step may name (46 hours at 60 frames a second), the longest drag, the most steps, and
    // the most fingers down at once (a hundred hands; every touch delivered walks the
    // fingers that are down).
    static constexpr long kMaxFrame = 10'000'000;
    static constexpr long kMaxDragFrames = kMaxFrame;
    static constexpr std::size_t kMaxSteps = 100'000;
    static constexpr std::size_t kMaxFingersDown = 1'000;

    // Reads a whole script. Null, with a one-line reason in `error`, when `path` is not a
    // readable file, or a line is no step, goes back to an earlier frame or passes a bound
    // (naming the line).
    static std::unique_ptr<TouchScript> load(const std::string& path, std::string& error);
    // The same from the text of a script; `name` stands for it in the reason.
    static std::unique_ptr<TouchScript> fromText(const std::string& text, const std::string& name,
                                                 std::string& error);

    // Queues the touches of `frame`. Frames are expected in increasing order; a finger whose
    // frames were passed over moves straight to where it is due. False, with a one-line reason
    // in `error`, when a tap names nothing that can be tapped: the script stops there and
    // queues nothing more.
    bool queueFrame(long frame, ng::EventDispatcher& dispatcher, std::string& error);

    const std::vector<ScriptStep>& getSteps() const { return steps_; }
    // True once every touch has been queued, or the script stopped.
    bool isFinished() const { return next_ == steps_.size() && held_.empty(); }

private:
    // A finger that is down: it landed in `frame` at `from` and moves to `to` over
    // `moveFrames` frames, lifting in the frame after.
    struct Finger {
        int id = 0;
        long frame = 0;
        ng::Vec2 from;
        ng::Vec2 to;
        long moveFrames = 0;
    };

    explicit TouchScript(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Puts down the finger of `step` in `frame`. False when its tap finds no target.
    bool start(const ScriptStep& step, long frame, ng::EventDispatcher& dispatcher,
               std::string& error);
    void press(long frame, ng::Vec2 at, ng::Vec2 liftAt, long moveFrames,
               ng::EventDispatcher& dispatcher);
    // Moves or lifts every finger already down, in the order they landed.
    void moveHeld(long frame, ng::EventDispatcher& dispatcher);
    int takeFingerId();

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::vector<Finger> held_;
    // Ids given back by lifted fingers, the lowest first; ids from nextFreshId_ up were never
    // taken.
    std::priority_queue<int, std::vector<int>, std::greater<>> freeIds_;
    int nextFreshId_ = kFirstFingerId;
};

}  // namespace nestguard
