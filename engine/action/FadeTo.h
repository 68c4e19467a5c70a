#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace ng {

// Changes the target's opacity (0-255) from its value at the start to `opacity` over
// `duration` seconds.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

}  // namespace ng
