#pragma once

#include <utility>

namespace ng {

// The two-step construction every engine object follows: allocate, `init(args...)`, hand the
// object to the autorelease pool; null (and nothing leaked) when `init` fails.
template <typename T, typename... Args>
T* createInitialized(Args&&... args) {
    auto* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace ng
