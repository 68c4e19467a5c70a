#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace ng {

// Calls `function` when reached. The function may stop this action, stop every action of the
// node, run new actions on it or remove the node from its parent: the action (and a sequence
// around it) stays alive until the call returns and then goes no further.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return nullptr; }

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

    std::function<void()> function_;
};

}  // namespace ng
