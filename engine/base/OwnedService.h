#pragma once

#include <memory>

#include "engine/base/ServiceSlot.h"

namespace ng {

// Owns a fresh instance of a service and makes it current while it lives; when it goes, the
// instance is destroyed (while still current, so that its own teardown reaches itself) and the
// one current before is current again. Owners nest: the last one made goes first.
template <class Service>
class OwnedService {
public:
    OwnedService()
        : service_(std::make_unique<Service>()),
          previous_(ServiceSlot<Service>::install(service_.get())) {}
    ~OwnedService() {
        service_.reset();
        ServiceSlot<Service>::install(previous_);
    }
    OwnedService(const OwnedService&) = delete;
    OwnedService& operator=(const OwnedService&) = delete;

    Service& get() const { return *service_; }

private:
    std::unique_ptr<Service> service_;
    Service* previous_;
};

}  // namespace ng
