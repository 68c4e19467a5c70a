#include "engine/action/RemoveSelf.h"

#include "engine/action/ActionTarget.h"

namespace ng {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    // The target may be gone once this returns: nothing may follow.
    target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

}  // namespace ng
