/*
 * Parses a script strictly, then turns its steps into finger touches as the frames go by. Starting
 * a step writes its finger's whole course, from press to lift, into one pending list, and each
 * frame the touches that are due leave that list for the dispatcher. A finger id is held from the
 * start of its step until its lift is queued.
 */
#include "app/TouchScript.h"

#include <algorithm>
#include <optional>

#include "app/LineFields.h"
#include "app/TapTarget.h"
#include "engine/base/EventLog.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"

namespace nestguard {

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
    bool read = readStatedLines(text, [&](long number, const std::string& line) {
        std::optional<ScriptStep> step = parseScriptStep(line);
        std::string where = "the touch script " + name + " line " + std::to_string(number);
        if (!step) {
            error = where + " is not a step (FRAME tap NAME, FRAME touch X Y or FRAME drag X1 Y1 " +
                    "X2 Y2 FRAMES): \"" + line + "\"";
            return false;
        }
        // Equal frames pass, so several steps may start together.
        if (!steps.empty() && step->frame < steps.back().frame) {
            error = where + " goes back to frame " + std::to_string(step->frame) + " after frame " +
                    std::to_string(steps.back().frame);
            return false;
        }
        steps.push_back(*step);
        return true;
    });
    return read ? std::unique_ptr<TouchScript>(new TouchScript(std::move(steps))) : nullptr;
}

bool TouchScript::queueFrame(long frame, ng::EventDispatcher& dispatcher, std::string& error) {
    // Due lifts go out before new steps start, which frees their ids: taps at frames 10 and 11
    // both use finger 100.
    queuePending(frame, dispatcher);
    // A step whose frame was passed over is not dropped; it starts late, in `frame`.
    for (; next_ < steps_.size() && steps_[next_].frame <= frame; ++next_) {
        if (!start(steps_[next_], frame, dispatcher, error)) {
            next_ = steps_.size();
            pending_.clear();
            return false;
        }
    }
    // Sends the presses of the steps just started, which would otherwise wait for the next call.
    queuePending(frame, dispatcher);
    return true;
}

bool TouchScript::start(const ScriptStep& step, long frame, ng::EventDispatcher& dispatcher,
                        std::string& error) {
    switch (step.kind) {
        case ScriptStep::Kind::Tap: {
            ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
            std::optional<ng::Vec2> at = findTapTarget(scene, step.name, dispatcher, error);
            if (!at) {
                return false;
            }
            // Logged as part of the frame the finger lands in, like what the tap sets off.
            ng::EventLog::getInstance().setFrame(frame);
            ng::EventLog::getInstance().emit("tap", {{"name", step.name}});
            press(frame, *at, *at, 0);
            return true;
        }
        case ScriptStep::Kind::Touch:
            press(frame, step.from, step.from, 0);
            return true;
        case ScriptStep::Kind::Drag:
            press(frame, step.from, step.to, step.frames);
            return true;
    }
    return true;
}

// A drag from x 0 to x 100 over 4 frames, started at frame 10, presses in frame 10, moves to 25,
// 50, 75 and 100 in frames 11 to 14, and lifts in frame 15. With `moveFrames` 0 the loop is
// skipped, so nothing divides by zero.
void TouchScript::press(long frame, ng::Vec2 at, ng::Vec2 liftAt, long moveFrames) {
    int id = freeFingerId();
    heldFingers_.insert(id);
    pending_.push_back({frame, ng::TouchPhase::Began, id, at});
    for (long step = 1; step <= moveFrames; ++step) {
        float done = static_cast<float>(step) / static_cast<float>(moveFrames);
        pending_.push_back({frame + step, ng::TouchPhase::Moved, id, at + (liftAt - at) * done});
    }
    pending_.push_back({frame + moveFrames + 1, ng::TouchPhase::Ended, id, liftAt});
}

int TouchScript::freeFingerId() const {
    int id = kFirstFingerId;
    while (heldFingers_.count(id) > 0) {
        ++id;
    }
    return id;
}

void TouchScript::queuePending(long frame, ng::EventDispatcher& dispatcher) {
    auto due = [frame](const RecordedTouch& touch) { return touch.frame <= frame; };
    // The list follows the order in which steps started, not frame order, so overlapping drags mix
    // their frames and the scan cannot stop at the first touch not yet due.
    for (const RecordedTouch& touch : pending_) {
        if (!due(touch)) {
            continue;
        }
        dispatcher.queueTouch(touch.phase, touch.id, touch.location);
        if (touch.phase == ng::TouchPhase::Ended) {
            heldFingers_.erase(touch.id);
        }
    }
    // Erased after the loop, since removing inside it would invalidate the iteration; the touches
    // left keep their order.
    std::erase_if(pending_, due);
}

}  // namespace nestguard
