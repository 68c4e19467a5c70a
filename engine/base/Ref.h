#pragma once

#include <cstddef>

namespace ng {

struct WeakControl;

// Intrusive reference count shared by every engine object. An object starts with one
// reference owned by whoever created it; `autorelease` hands that reference to the pool,
// which drops it at the end of the frame. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Objects alive right now, across the whole process: tests use it to prove that a
    // replaced scene freed everything it made.
    static std::size_t liveCount();

    // The control block of weak handles; created on first use.
    WeakControl* weakControl();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
    WeakControl* weak_ = nullptr;
};

}  // namespace ng
