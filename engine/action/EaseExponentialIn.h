#pragma once

#include "engine/action/ActionEase.h"

namespace ng {

// Starts slowly and speeds up exponentially: 2^(10 (t - 1)).
class EaseExponentialIn : public ActionEase {
public:
    // Null for a null action.
    static EaseExponentialIn* create(ActionInterval* action);

    EaseExponentialIn* clone() const override;
    // The reversed action, easing out.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    explicit EaseExponentialIn(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace ng
