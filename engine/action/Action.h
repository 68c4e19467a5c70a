#pragma once

#include "engine/base/Ref.h"

namespace ng {

class ActionTarget;

// Something that changes a node (its ActionTarget) over time, run by the action manager.
// Times are in seconds. An action is started on one target at a time; `stop` lets go of it.
//
// Composite actions (sequences, spawns, repeats, easings) drive their children only through
// `startWithTarget`, `update` and `stop`; only the outermost action is stepped by frame time.
// A child may end the whole action while it runs (a callback that stops its own action or
// removes its node): composites check `getTarget()` after each child and stop at once when it
// has become null.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Slack of time comparisons: frame times summed in floating point count as having reached
    // the boundary they add up to (30 frames of 1/60 s make 0.5 s).
    static constexpr double kTimeEpsilon = 1e-5;

    // Remembers the target; begins a run from the start.
    virtual void startWithTarget(ActionTarget* target);
    // Ends the run (finished or interrupted); the target is released from the action.
    virtual void stop();
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    // Shows the action at progress `t`, 0 (start) to 1 (end).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    // A fresh, unstarted copy with the same parameters (autoreleased; the tag is not copied).
    virtual Action* clone() const = 0;
    // The action that undoes this one, unstarted and autoreleased; null where none is defined.
    virtual Action* reverse() const = 0;

    // The node the action runs on; null when not running.
    ActionTarget* getTarget() const { return target_; }
    // Default kInvalidTag.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    // Hands a newly made action to the autorelease pool (the `create` pattern).
    template <typename T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

    ActionTarget* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

}  // namespace ng
