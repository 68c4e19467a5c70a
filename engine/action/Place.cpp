/*
 * Sets a stored position on update, whatever the progress and wherever the target stood before.
 */
#include "engine/action/Place.h"

#include "engine/action/ActionTarget.h"

namespace ng {

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}

void Place::update(float) {
    target_->setPosition(position_);
}

Place* Place::clone() const {
    return create(position_);
}

}  // namespace ng
