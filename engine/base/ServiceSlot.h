#pragma once

#include <utility>

namespace ng {

// The instance of an engine service that `getInstance` answers: the one an owner has put in
// the slot (see `OwnedService`), else the process's own, built on first use and destroyed at
// exit. Lets a module below the owner hand out whichever instance is current without knowing
// who made it. Main thread only.
template <class Service>
class ServiceSlot {
public:
    static Service& current() {
        if (installed_ != nullptr) {
            return *installed_;
        }
        static Service fallback;
        return fallback;
    }

    // The instance an owner has put in the slot; null when none has.
    static Service* installed() { return installed_; }

    // Puts `service` (not owned; null: none) in the slot and gives back the one it replaces.
    static Service* install(Service* service) { return std::exchange(installed_, service); }

private:
    inline static Service* installed_ = nullptr;
};

}  // namespace ng
