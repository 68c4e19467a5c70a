/*
 * Creates autoreleased touches and tracks their movement.
 */
#include "engine/input/Touch.h"

namespace ng {

Touch* Touch::create(int id, Vec2 location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Touch::Touch(int id, Vec2 location)
    : id_(id), location_(location), previous_(location), start_(location) {}

void Touch::moveTo(Vec2 location) {
    // Must precede the overwrite, or getDelta would always be zero.
    previous_ = location_;
    location_ = location;
}

}  // namespace ng
