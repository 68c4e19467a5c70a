#pragma once

#include "engine/action/ActionInstant.h"

namespace ng {

// Removes the target from its parent, by default with clean-up (its actions, this one
// included, and timers end). Nothing happens to a target without a parent.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override { return nullptr; }

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace ng
