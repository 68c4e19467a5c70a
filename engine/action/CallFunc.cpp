/*
 * Wraps a function as an instant action; an empty one is skipped, and clones copy the function.
 */
#include "engine/action/CallFunc.h"

namespace ng {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    if (function_) {
        function_();
    }
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

}  // namespace ng
