/*
 * Keeps the window hooks and one observer in function-local statics, made on first use. `set` only
 * calls its hook; the observer hears of a change when `changed` is called.
 */
#include "engine/base/FullscreenSwitch.h"

#include <utility>

namespace ng {

FullscreenSwitch::Hooks& FullscreenSwitch::hooks() {
    static Hooks installed;
    return installed;
}

void FullscreenSwitch::install(Hooks hooks) {
    FullscreenSwitch::hooks() = std::move(hooks);
}

bool FullscreenSwitch::isAvailable() {
    return hooks().isOn && hooks().set;
}

bool FullscreenSwitch::isOn() {
    // Availability is tested first because calling an empty `std::function` throws.
    return isAvailable() && hooks().isOn();
}

void FullscreenSwitch::set(bool full) {
    if (isAvailable()) {
        hooks().set(full);
    }
}

std::function<void(bool full)>& FullscreenSwitch::observer() {
    static std::function<void(bool full)> installed;
    return installed;
}

void FullscreenSwitch::observe(std::function<void(bool full)> observer) {
    FullscreenSwitch::observer() = std::move(observer);
}

void FullscreenSwitch::changed(bool full) {
    if (observer()) {
        observer()(full);
    }
}

}  // namespace ng
