#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace ng {

class ActionInterval;

// Runs `action` again and again until stopped (by tag, by pointer or with all the node's
// actions); it is never done. Each round restarts the action from where the target then
// stands, and time left over by one round goes to the next (a frame longer than a round runs
// several). A round of no duration runs once per frame. Null for a null action.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(ActionTarget* target) override;
    void step(float dt) override;
    // Shows the current round at progress `t`.
    void update(float t) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(ActionInterval* action);
    // Ends the current round and starts the next; false when that stopped this action.
    bool nextRound();

    RefPtr<ActionInterval> inner_;
    double roundElapsed_ = 0;  // seconds into the current round
    bool innerStarted_ = false;
};

}  // namespace ng
