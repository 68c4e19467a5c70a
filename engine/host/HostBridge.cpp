/*
 * Keeps the host's methods in two process-wide maps, one for those returning a string and one for
 * those returning nothing, keyed by class, name and signature together. Each call looks its key up
 * afresh, so a replaced method takes effect from the next call on.
 */
#include "engine/host/HostBridge.h"

#include <map>
#include <tuple>

namespace ng {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// One key may stand in both maps at once, since registering in one leaves the other alone.
struct Registry {
    std::map<Key, HostBridge::StringMethod> strings;
    std::map<Key, HostBridge::VoidMethod> voids;
};

// Built on first use, so registering also works from another file's static initialiser, whatever
// order those run in.
Registry& registry() {
    static Registry methods;
    return methods;
}

// An empty function unregisters the method.
template <typename Method>
void store(std::map<Key, Method>& methods, Key key, Method method) {
    if (method) {
        methods[std::move(key)] = std::move(method);
    } else {
        methods.erase(key);
    }
}

}  // namespace

void HostBridge::registerStringMethod(const std::string& cls, const std::string& name,
                                      const std::string& signature, StringMethod method) {
    store(registry().strings, Key{cls, name, signature}, std::move(method));
}

void HostBridge::registerVoidMethod(const std::string& cls, const std::string& name,
                                    const std::string& signature, VoidMethod method) {
    store(registry().voids, Key{cls, name, signature}, std::move(method));
}

std::optional<std::string> HostBridge::callStringMethod(const std::string& cls,
                                                        const std::string& name,
                                                        const std::string& signature) {
    auto& methods = registry().strings;
    auto found = methods.find(Key{cls, name, signature});
    if (found == methods.end()) {
        return std::nullopt;
    }
    // A copy, so that a method may re-register itself while it runs.
    StringMethod method = found->second;
    return method();
}

bool HostBridge::callVoidMethod(const std::string& cls, const std::string& name,
                                const std::string& signature) {
    auto& methods = registry().voids;
    auto found = methods.find(Key{cls, name, signature});
    if (found == methods.end()) {
        return false;
    }
    // Copied as in callStringMethod: a method that replaces or removes itself, or calls clear,
    // would otherwise destroy the function object that is still running.
    VoidMethod method = found->second;
    method();
    return true;
}

bool HostBridge::hasMethod(const std::string& cls, const std::string& name,
                           const std::string& signature) {
    const Key key{cls, name, signature};
    // True for a key in either map, so callVoidMethod can still return false after this when the
    // key belongs to a string method.
    return registry().strings.count(key) != 0 || registry().voids.count(key) != 0;
}

void HostBridge::clear() {
    registry().strings.clear();
    registry().voids.clear();
}

}  // namespace ng
