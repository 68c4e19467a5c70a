// Touch scripts: a script that is refused says why in one short line a terminal shows as text;
// one that is read writes back, step by step, as the very same steps, stays within its bounds,
// and played into a dispatcher moves every finger through one touch down, its moves and one
// touch up, with ids from the script's own range and never more fingers down than a script
// may hold, however far apart its frames are.
//
// No scene runs, so a tap by name stops the script; its reason is held to the same line as a
// refusal.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/LineFields.h"
#include "app/ScriptStep.h"
#include "app/TouchScript.h"
#include "engine/input/EventDispatcher.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

// Frames played one by one from the first; past them, only the frames where steps begin and
// the frame after the last finger is due up, so that far-off frames cost nothing.
constexpr long kFramesPlayedInTurn = 200;
constexpr std::size_t kLaterFramesPlayed = 200;
// The longest reason: the line's number and the script's name, a bound or the verbs, and a
// quoted excerpt whose every character may be a control of two bytes, each written as a
// four-byte escape.
constexpr std::size_t kMaxReasonBytes = 200 + 8 * kMaxQuotedCharacters + 3;

void requireReason(const std::string& reason) {
    require(!reason.empty(), "a refusal or a stop says why");
    require(reason.size() <= kMaxReasonBytes, "a reason is one short line");
    require(std::none_of(reason.begin(), reason.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
            "a reason holds no control character");
}

std::string point(ng::Vec2 at) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(at.x),
                  static_cast<double>(at.y));
    return text;
}

std::string writeOut(const ScriptStep& step) {
    std::string frame = std::to_string(step.frame);
    switch (step.kind) {
        case ScriptStep::Kind::Tap:
            return frame + " tap " + step.name;
        case ScriptStep::Kind::Touch:
            return frame + " touch " + point(step.from);
        case ScriptStep::Kind::Drag:
            return frame + " drag " + point(step.from) + " " + point(step.to) + " " +
                   std::to_string(step.frames);
    }
    return {};
}

void requireSteps(const std::vector<ScriptStep>& steps) {
    require(steps.size() <= TouchScript::kMaxSteps, "a script holds at most kMaxSteps steps");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& step = steps[i];
        require(step.frame >= 1 && step.frame <= TouchScript::kMaxFrame,
                "a step's frame is within 1 .. kMaxFrame");
        require(step.kind != ScriptStep::Kind::Drag ||
                    (step.frames >= 1 && step.frames <= TouchScript::kMaxDragFrames),
                "a drag lasts 1 .. kMaxDragFrames frames");
        require(i == 0 || steps[i - 1].frame <= step.frame, "steps never go back in frames");
        require(std::isfinite(step.from.x) && std::isfinite(step.from.y) &&
                    std::isfinite(step.to.x) && std::isfinite(step.to.y),
                "a step's points are finite");
        std::optional<ScriptStep> again = parseScriptStep(writeOut(step));
        require(again && *again == step, "a step written back reads as itself");
    }
}

std::vector<long> framesToPlay(const std::vector<ScriptStep>& steps) {
    std::vector<long> frames;
    for (long frame = 1; frame <= kFramesPlayedInTurn; ++frame) {
        frames.push_back(frame);
    }
    long lastDue = 0;
    for (const ScriptStep& step : steps) {
        if (step.frame > frames.back() &&
            frames.size() < kFramesPlayedInTurn + kLaterFramesPlayed) {
            frames.push_back(step.frame);
        }
        lastDue = std::max(lastDue, step.frame + step.frames + 1);
    }
    // Every finger, however late it lands, is up by then.
    frames.push_back(std::max(frames.back(), std::max(lastDue, steps.back().frame + 1)) + 1);
    return frames;
}

// What the dispatcher was handed: each finger's touches, checked as they come. In one frame a
// finger makes one touch, but for a finger that lifts and, its id free again, lands for the
// next step.
class Fingers {
public:
    void hear(ng::TouchPhase phase, int id) {
        require(id >= TouchScript::kFirstFingerId, "a script's fingers keep to its own ids");
        auto before = thisFrame_.find(id);
        const bool touchedBefore = before != thisFrame_.end();
        if (phase == ng::TouchPhase::Began) {
            require(down_.insert(id).second, "a finger lands only when it is up");
            require(down_.size() <= TouchScript::kMaxFingersDown,
                    "a script holds at most kMaxFingersDown fingers down");
            require(static_cast<std::size_t>(id - TouchScript::kFirstFingerId) < down_.size(),
                    "a finger takes the lowest free id");
            require(!touchedBefore || before->second == ng::TouchPhase::Ended,
                    "a finger lands in a frame only when it made no touch yet or lifted");
        } else {
            require(down_.count(id) > 0, "only a finger that is down moves or lifts");
            require(!touchedBefore, "a finger makes one touch a frame");
            if (phase == ng::TouchPhase::Ended) {
                down_.erase(id);
            }
        }
        thisFrame_[id] = phase;
    }
    void nextFrame() { thisFrame_.clear(); }
    bool allUp() const { return down_.empty(); }

private:
    std::set<int> down_;
    std::map<int, ng::TouchPhase> thisFrame_;
};

void play(TouchScript& script) {
    ng::EventDispatcher dispatcher;
    Fingers fingers;
    dispatcher.setTouchObserver(
        [&fingers](ng::TouchPhase phase, int id, ng::Vec2) { fingers.hear(phase, id); });
    for (long frame : framesToPlay(script.getSteps())) {
        std::string reason;
        bool going = script.queueFrame(frame, dispatcher, reason);
        dispatcher.dispatchQueued();
        fingers.nextFrame();
        if (!going) {
            requireReason(reason);
            require(script.isFinished(), "a stopped script plays nothing more");
            return;
        }
    }
    require(script.isFinished(), "every step is played by the frame after its last is due");
    require(fingers.allUp(), "every finger that landed has lifted");
}

}  // namespace

NG_FUZZ_TARGET(TouchScript) {
    FuzzEngine::get().startInput(FuzzEngine::ParsedFiles::Keep);
    std::string reason;
    std::unique_ptr<TouchScript> script =
        TouchScript::fromText(std::string(asText(data, size)), "fuzz", reason);
    if (!script) {
        requireReason(reason);
        return 0;
    }
    requireSteps(script->getSteps());
    if (!script->getSteps().empty()) {
        play(*script);
    }
    return 0;
}

}  // namespace nestguard::fuzz
