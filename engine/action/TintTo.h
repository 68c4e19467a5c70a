#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace ng {

// Changes the target's colour from its colour at the start to `color` over `duration` seconds.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }

protected:
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}

    Color3B start_;
    Color3B end_;
};

}  // namespace ng
