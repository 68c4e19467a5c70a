#pragma once

#include "engine/action/ActionEase.h"

namespace ng {

// Starts fast and slows down exponentially: 1 - 2^(-10 t) (a pop that settles).
class EaseExponentialOut : public ActionEase {
public:
    // Null for a null action.
    static EaseExponentialOut* create(ActionInterval* action);

    EaseExponentialOut* clone() const override;
    // The reversed action, easing in.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    explicit EaseExponentialOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace ng
