#pragma once

#include "engine/action/ScaleTo.h"

namespace ng {

// Multiplies the scale the target has when the action starts by (`sx`, `sy`) over `duration`
// seconds. A factor of 1 holds the scale where it stood at the start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float sx, float sy);

    void startWithTarget(ActionTarget* target) override;
    ScaleBy* clone() const override;
    // The inverse factors; null when a factor is 0 (nothing undoes a collapse to nothing).
    ScaleBy* reverse() const override;

protected:
    ScaleBy(float duration, float sx, float sy)
        : ScaleTo(duration, sx, sy), factorX_(sx), factorY_(sy) {}

private:
    float factorX_;
    float factorY_;
};

}  // namespace ng
