#pragma once

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/WeakControl.h"

namespace ng {

// A handle to an object that may die first ("the egg that fired this bullet"): `get()`
// answers null once the object is gone, never a dangling pointer.
template <typename T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(T* object) : object_(object) {
        if (object_ != nullptr) {
            control_ = object_->weakControl();
            control_->acquire();
        }
    }
    WeakHandle(const WeakHandle& other) : object_(other.object_), control_(other.control_) {
        if (control_ != nullptr) {
            control_->acquire();
        }
    }
    WeakHandle& operator=(const WeakHandle& other) {
        WeakHandle copy(other);
        std::swap(object_, copy.object_);
        std::swap(control_, copy.control_);
        return *this;
    }
    ~WeakHandle() {
        if (control_ != nullptr) {
            control_->drop();
        }
    }

    T* get() const { return control_ != nullptr && control_->alive ? object_ : nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    T* object_ = nullptr;
    WeakControl* control_ = nullptr;
};

}  // namespace ng
