#pragma once

#include "engine/action/ActionInstant.h"

namespace ng {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;

private:
    Show() = default;
};

}  // namespace ng
