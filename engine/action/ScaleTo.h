#pragma once

#include "engine/action/ActionInterval.h"

namespace ng {

// Scales the target from its scale at the start to (`sx`, `sy`) over `duration` seconds.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);

    void startWithTarget(ActionTarget* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

    float startX_ = 1;
    float startY_ = 1;
    float endX_;
    float endY_;
};

}  // namespace ng
