/*
 * The whole effect is one call in `update`, whatever the progress; cloning and reversing each give
 * a fresh action.
 */
#include "engine/action/Show.h"

#include "engine/action/ActionTarget.h"
#include "engine/action/Hide.h"

namespace ng {

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    target_->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

}  // namespace ng
