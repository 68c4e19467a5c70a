#pragma once

#include "engine/action/ActionInstant.h"

namespace ng {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;

private:
    Hide() = default;
};

}  // namespace ng
