#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/RecordedTouch.h"
#include "app/ScriptStep.h"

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
class TouchScript {
public:
    static constexpr int kFirstFingerId = 100;

    // Reads a whole script. Null, with a one-line reason in `error`, when `path` is not a
    // readable file or a line is no step or goes back to an earlier frame (naming the line).
    static std::unique_ptr<TouchScript> load(const std::string& path, std::string& error);
    // The same from the text of a script; `name` stands for it in the reason.
    static std::unique_ptr<TouchScript> fromText(const std::string& text, const std::string& name,
                                                 std::string& error);

    // Queues the touches of `frame`. Frames are expected in increasing order. False, with a
    // one-line reason in `error`, when a tap names nothing that can be tapped: the script
    // stops there and queues nothing more.
    bool queueFrame(long frame, ng::EventDispatcher& dispatcher, std::string& error);

    const std::vector<ScriptStep>& getSteps() const { return steps_; }
    // True once every touch has been queued, or the script stopped.
    bool isFinished() const { return next_ == steps_.size() && pending_.empty(); }

private:
    explicit TouchScript(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Turns `step` into the touches of its finger, starting at `frame`. False when its tap
    // finds no target.
    bool start(const ScriptStep& step, long frame, ng::EventDispatcher& dispatcher,
               std::string& error);
    void press(long frame, ng::Vec2 at, ng::Vec2 liftAt, long moveFrames);
    int freeFingerId() const;
    void queuePending(long frame, ng::EventDispatcher& dispatcher);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    // Touches of started steps still to come, in the order they are to be queued.
    std::vector<RecordedTouch> pending_;
    std::set<int> heldFingers_;
};

}  // namespace nestguard
