/*
 * Turns the text of a touch script into steps, then plays them as queued touches, frame by frame.
 * Reading is all or nothing: the first line that does not parse, breaks a limit or goes back in
 * time rejects the script with a reason. While playing, `queueFrame` first advances and lifts the
 * fingers already down, then starts the steps that have come due, looking up named targets only at
 * that moment. Both halves rely on the same lift rule, so the finger limit checked on reading
 * matches what playing does when every frame is handed over in turn.
 */
#include "app/TouchScript.h"

#include <functional>
#include <optional>
#include <queue>

#include "app/LineFields.h"
#include "app/TapTarget.h"
#include "engine/base/EventLog.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"

namespace nestguard {

namespace {

// The frame in which the finger of a step that lands in `frame` and moves over `moveFrames`
// frames lifts: from then on it is no longer down, and its id is free again.
long liftFrame(long frame, long moveFrames) {
    // A tap in frame 10 has no move frames and lifts in 11; a drag from 10 over 5 frames moves in
    // 11 to 15 and lifts in 16.
    return frame + moveFrames + 1;
}

// The lift frames of the fingers down, the soonest first.
using LiftFrames = std::priority_queue<long, std::vector<long>, std::greater<>>;

// The fingers down once `step` has landed, the steps landing in the order of their frames.
std::size_t landFinger(LiftFrames& down, const ScriptStep& step) {
    // A finger lifting in this very frame counts as gone, because `queueFrame` lifts before it
    // lands new ones. After a drag in frame 10 over 5 frames, a tap in 16 gives a count of 1, a
    // tap in 15 gives 2.
    while (!down.empty() && down.top() <= step.frame) {
        down.pop();
    }
    down.push(liftFrame(step.frame, step.frames));
    return down.size();
}

// Why `step` cannot be played though it reads, or "" when it can; `previous` is the step
// before it, if any, and `count` how many came before it.
std::string boundProblem(const ScriptStep& step, const ScriptStep* previous, std::size_t count) {
    // `count` excludes this step, so equality already means the script is full.
    if (count == TouchScript::kMaxSteps) {
        return "is one step more than a script may hold (" +
               std::to_string(TouchScript::kMaxSteps) + ")";
    }
    if (step.frame > TouchScript::kMaxFrame) {
        return "names frame " + std::to_string(step.frame) + ", past the last a script may name (" +
               std::to_string(TouchScript::kMaxFrame) + ")";
    }
    if (step.frames > TouchScript::kMaxDragFrames) {
        return "drags over " + std::to_string(step.frames) +
               " frames, more than a drag may last (" +
               std::to_string(TouchScript::kMaxDragFrames) + ")";
    }
    // Equal frames are allowed, so several fingers can land together. `landFinger` needs this
    // order, since it forgets fingers that have lifted by the current step.
    if (previous != nullptr && step.frame < previous->frame) {
        return "goes back to frame " + std::to_string(step.frame) + " after frame " +
               std::to_string(previous->frame);
    }
    return {};
}

}  // namespace

std::unique_ptr<TouchScript> TouchScript::load(const std::string& path, std::string& error) {
    std::optional<std::vector<unsigned char>> bytes = ng::FileUtils::readFile(path);
    if (!bytes) {
        error = "cannot read the touch script " + path + " (not a readable file)";
        return nullptr;
    }
    return fromText(std::string(bytes->begin(), bytes->end()), path, error);
}

std::unique_ptr<TouchScript> TouchScript::fromText(const std::string& text, const std::string& name,
                                                   std::string& error) {
    std::vector<ScriptStep> steps;
    LiftFrames fingersDown;
    bool read = readStatedLines(text, [&](long number, const std::string& line) {
        std::optional<ScriptStep> step = parseScriptStep(line);
        std::string where = "the touch script " + name + " line " + std::to_string(number);
        if (!step) {
            error = where + " is not a step (FRAME tap NAME, FRAME touch X Y or FRAME drag X1 Y1 " +
                    "X2 Y2 FRAMES): " + quotedExcerpt(line);
            return false;
        }
        std::string problem =
            boundProblem(*step, steps.empty() ? nullptr : &steps.back(), steps.size());
        // The finger is counted only once the step is within bounds and in order, as `landFinger`
        // changes the heap and cannot take a step back.
        if (problem.empty() && landFinger(fingersDown, *step) > kMaxFingersDown) {
            problem = "puts down a finger in frame " + std::to_string(step->frame) + " while " +
                      std::to_string(kMaxFingersDown) + " are down, the most a script may hold";
        }
        if (!problem.empty()) {
            error = where + " " + problem;
            return false;
        }
        steps.push_back(std::move(*step));
        return true;
    });
    return read ? std::unique_ptr<TouchScript>(new TouchScript(std::move(steps))) : nullptr;
}

bool TouchScript::queueFrame(long frame, ng::EventDispatcher& dispatcher, std::string& error) {
    // Lifting comes first so that an id freed in this frame can be taken by a step landing in it,
    // with its Ended queued ahead of the new Began.
    moveHeld(frame, dispatcher);
    // Steps of frames that were passed over are not dropped: they start now, and their moves are
    // timed from `frame`, not from the frame they name.
    for (; next_ < steps_.size() && steps_[next_].frame <= frame; ++next_) {
        if (!start(steps_[next_], frame, dispatcher, error)) {
            // A step that fails ends the whole script: with no steps left and no fingers held,
            // later calls queue nothing and return true.
            next_ = steps_.size();
            held_.clear();
            return false;
        }
    }
    return true;
}

bool TouchScript::start(const ScriptStep& step, long frame, ng::EventDispatcher& dispatcher,
                        std::string& error) {
    switch (step.kind) {
        case ScriptStep::Kind::Tap: {
            ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
            // The target is searched for in the scene running now, since a script may name things
            // that did not exist when it was read.
            std::optional<ng::Vec2> at = findTapTarget(scene, step.name, dispatcher, error);
            if (!at) {
                return false;
            }
            // Logged as part of the frame the finger lands in, like what the tap sets off.
            ng::EventLog::getInstance().setFrame(frame);
            ng::EventLog::getInstance().emit("tap", {{"name", step.name}});
            press(frame, *at, *at, 0, dispatcher);
            return true;
        }
        case ScriptStep::Kind::Touch:
            press(frame, step.from, step.from, 0, dispatcher);
            return true;
        case ScriptStep::Kind::Drag:
            press(frame, step.from, step.to, step.frames, dispatcher);
            return true;
    }
    return true;
}

void TouchScript::press(long frame, ng::Vec2 at, ng::Vec2 liftAt, long moveFrames,
                        ng::EventDispatcher& dispatcher) {
    Finger finger{takeFingerId(), frame, at, liftAt, moveFrames};
    dispatcher.queueTouch(ng::TouchPhase::Began, finger.id, at);
    held_.push_back(finger);
}

void TouchScript::moveHeld(long frame, ng::EventDispatcher& dispatcher) {
    std::size_t kept = 0;
    for (const Finger& finger : held_) {
        // The last frame in which the finger is still down; for a tap that is the frame it landed
        // in.
        const long lastMove = liftFrame(finger.frame, finger.moveFrames) - 1;
        // With no move frames this range is empty, which also keeps the division below from
        // dividing by zero. A drag over 4 frames from 20 is a quarter of the way in 21 and at its
        // end point in 24.
        if (frame > finger.frame && frame <= lastMove) {
            const float done =
                static_cast<float>(frame - finger.frame) / static_cast<float>(finger.moveFrames);
            dispatcher.queueTouch(ng::TouchPhase::Moved, finger.id,
                                  finger.from + (finger.to - finger.from) * done);
        }
        if (frame > lastMove) {
            dispatcher.queueTouch(ng::TouchPhase::Ended, finger.id, finger.to);
            freeIds_.push(finger.id);
        } else {
            // Packs the fingers still down towards the front while the loop reads on. `kept` never
            // passes the finger being read, so none is overwritten before its turn, and the order
            // of landing is kept.
            held_[kept++] = finger;
        }
    }
    held_.resize(kept);
}

int TouchScript::takeFingerId() {
    // A new number is made only when no lifted finger's id is waiting, so two held fingers never
    // share one.
    if (freeIds_.empty()) {
        return nextFreshId_++;
    }
    int id = freeIds_.top();
    freeIds_.pop();
    return id;
}

}  // namespace nestguard
