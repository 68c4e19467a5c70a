#include "game/foundation/HostCalls.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/host/HostBridge.h"

namespace nestguard {

HostCalls* HostCalls::getInstance() {
    return &ng::ServiceSlot<HostCalls>::current();
}

namespace {

constexpr const char* kHostClass = "HostActivity";
constexpr const char* kStringResult = "()Ljava/lang/String;";

// A string from the host, or nothing when it has no such method.
std::optional<std::string> askHost(const char* method) {
    auto answer = ng::HostBridge::callStringMethod(kHostClass, method, kStringResult);
    if (answer) {
        ng::log("have function %s", method);
    }
    return answer;
}

}  // namespace

std::string HostCalls::getLocalDate() {
    auto date = askHost("getLocalDate");
    if (!date) {
        return "2014-11-27 20:56:30";
    }
    // The host answers in UTF-8 already; nothing to convert on this platform.
    return *date;
}

std::string HostCalls::getDeviceId() {
    return askHost("getDeviceId").value_or("");
}

void HostCalls::showAdvert() {
    ng::HostBridge::callVoidMethod(kHostClass, "showAdvert", "()V");
}

void HostCalls::exitGame() {
    if (!ng::HostBridge::hasMethod(kHostClass, "exitGame", "()V")) {
        return;
    }
    ng::log("the function is exist");
    ng::HostBridge::callVoidMethod(kHostClass, "exitGame", "()V");
}

}  // namespace nestguard
