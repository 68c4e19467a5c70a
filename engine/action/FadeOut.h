#pragma once

#include "engine/action/FadeTo.h"

namespace ng {

// Fades the target to full transparency (0) over `duration` seconds.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace ng
