#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace ng {

// Puts the target at `position` (design points in its parent's space).
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);

    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override { return nullptr; }

private:
    explicit Place(Vec2 position) : position_(position) {}

    Vec2 position_;
};

}  // namespace ng
