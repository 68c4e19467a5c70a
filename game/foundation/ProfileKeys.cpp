/*
 * Builds the numbered key names and reads counters from the shared settings store, where an absent
 * key and a negative value both come out as 0.
 */
#include "game/foundation/ProfileKeys.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"

namespace nestguard {

ng::SettingsStore& ProfileKeys::store() {
    return *ng::SettingsStore::getInstance();
}

std::string ProfileKeys::numbered(const char* prefix, int number, const char* suffix) {
    return prefix + std::to_string(number) + suffix;
}

int ProfileKeys::heldAt(const std::string& key) {
    return std::max(0, store().getIntegerForKey(key, 0));
}

}  // namespace nestguard
