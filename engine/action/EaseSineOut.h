#pragma once

#include "engine/action/ActionEase.h"

namespace ng {

// Slows down along a quarter sine wave: sin(t pi / 2).
class EaseSineOut : public ActionEase {
public:
    // Null for a null action.
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    // The reversed action, easing in.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    explicit EaseSineOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace ng
