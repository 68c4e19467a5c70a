#pragma once

#include "engine/action/FadeTo.h"

namespace ng {

// Fades the target to full opacity (255) over `duration` seconds.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace ng
