/*
 * Hides the target on update, whatever the progress; the reverse shows it, even if it was hidden
 * before.
 */
#include "engine/action/Hide.h"

#include "engine/action/ActionTarget.h"
#include "engine/action/Show.h"

namespace ng {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    target_->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

}  // namespace ng
