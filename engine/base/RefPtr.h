/*
 * Keeps one count on its object while it points at it: taking a raw pointer or copying retains,
 * moving passes the count along, and reset() or destruction releases.
 */
#pragma once

#include <utility>

namespace ng {

// A counted reference to an engine object, for containers and members.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : ptr_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (ptr_ != nullptr) {
            ptr_->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // The new object is retained before the old one is released with the temporary, so
        // self-assignment cannot drop the last count.
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }

    void reset() {
        if (ptr_ != nullptr) {
            // The pointer is nulled first, so a destructor that reaches back to this handle finds
            // it empty.
            std::exchange(ptr_, nullptr)->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.ptr_ == b; }

private:
    T* ptr_ = nullptr;
};

}  // namespace ng
