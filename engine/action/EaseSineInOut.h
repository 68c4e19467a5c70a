#pragma once

#include "engine/action/ActionEase.h"

namespace ng {

// Starts and ends slowly along half a sine wave: (1 - cos(t pi)) / 2.
class EaseSineInOut : public ActionEase {
public:
    // Null for a null action.
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    // The reversed action, easing in and out.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    explicit EaseSineInOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace ng
