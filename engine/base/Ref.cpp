/*
 * Counts references and deletes the object when release() takes the count to zero. The destructor
 * marks the weak block dead before dropping its own handle, because drop() frees only a dead
 * block.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakControl.h"

namespace ng {

namespace {
std::size_t gLiveRefs = 0;
}

Ref::Ref() {
    ++gLiveRefs;
}

Ref::~Ref() {
    --gLiveRefs;
    if (weak_ != nullptr) {
        weak_->alive = false;
        // The object held one handle on its own block.
        weak_->drop();
    }
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

std::size_t Ref::liveCount() {
    return gLiveRefs;
}

WeakControl* Ref::weakControl() {
    if (weak_ == nullptr) {
        weak_ = new WeakControl();
        // Counts the object's own handle, which the destructor gives back.
        weak_->acquire();
    }
    return weak_;
}

}  // namespace ng
