#pragma once

#include "engine/action/ActionEase.h"

namespace ng {

// Starts slowly along a quarter sine wave: 1 - cos(t pi / 2).
class EaseSineIn : public ActionEase {
public:
    // Null for a null action.
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    // The reversed action, easing out.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    explicit EaseSineIn(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace ng
