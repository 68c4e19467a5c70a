#pragma once

#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"

namespace ng {

// The instance of a service that `getInstance` answers: the one an owner has put in the slot
// (see `OwnedService`). Lets a module below the owner hand out whichever instance is current
// without knowing who made it. Main thread only.
//
// A service asked for while no owner holds one is a fault of the program's set-up: a debug
// build says which service and stops there, so the fault shows at its cause; a release build
// says so once and goes on with an instance of its own, built then and destroyed at exit.
template <class Service>
class ServiceSlot {
public:
    static Service& current() {
        if (installed_ != nullptr) {
            return *installed_;
        }
        return unowned();
    }

    // The instance an owner has put in the slot; null when none has.
    static Service* installed() { return installed_; }

    // Puts `service` (not owned; null: none) in the slot and gives back the one it replaces.
    static Service* install(Service* service) { return std::exchange(installed_, service); }

    // The service's name as the compiler spells the type, e.g. "ng::FileUtils".
    static std::string_view name() {
        std::string_view signature = __PRETTY_FUNCTION__;
        std::string_view marker = "Service = ";
        std::size_t start = signature.find(marker);
        if (start == std::string_view::npos) {
            return signature;
        }
        start += marker.size();
        std::size_t end = signature.find_first_of(";]", start);
        return signature.substr(start, end - start);
    }

private:
    static Service& unowned() {
        std::string_view service = name();
#ifndef NDEBUG
        log("no owner has installed the service %.*s; stopping", static_cast<int>(service.size()),
            service.data());
        std::abort();
#else
        static Service fallback = [service] {
            log("no owner has installed the service %.*s; using one of its own",
                static_cast<int>(service.size()), service.data());
            return Service();
        }();
        return fallback;
#endif
    }

    inline static Service* installed_ = nullptr;
};

}  // namespace ng
