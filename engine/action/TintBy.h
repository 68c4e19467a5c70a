#pragma once

#include "engine/action/TintTo.h"

namespace ng {

// Adds (`red`, `green`, `blue`), each -255..255, to the target's colour at the start over
// `duration` seconds. Channels stop at 0 and 255 rather than wrapping round.
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int red, int green, int blue);

    void startWithTarget(ActionTarget* target) override;
    TintBy* clone() const override;
    // The opposite change (which restores the colour unless a channel was stopped at a limit).
    TintBy* reverse() const override;

private:
    TintBy(float duration, int red, int green, int blue)
        : TintTo(duration, {}), red_(red), green_(green), blue_(blue) {}

    int red_;
    int green_;
    int blue_;
};

}  // namespace ng
