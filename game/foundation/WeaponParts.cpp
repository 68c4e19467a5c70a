/*
 * Counts weapon parts in the profile and turns surplus ones into gold. Both the count and the
 * payment depend on the weapon's level in PlayerProfile: any level but 0 means owned, and then the
 * stored count is ignored.
 */
#include "game/foundation/WeaponParts.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/base/ServiceSlot.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/PartsNotice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileKeys.h"

namespace nestguard {

namespace {

std::string partsKey(int weapon) {
    return ProfileKeys::numbered("weaponParts", weapon);
}

}  // namespace

WeaponParts* WeaponParts::getInstance() {
    return &ng::ServiceSlot<WeaponParts>::current();
}

int WeaponParts::getWeaponTotalParts(int weapon) {
    // Entry 0 only fills the place of the basic weapon, so that a weapon type is its own index.
    constexpr std::array<int, 5> kTotals = {0, 20, 30, 60, 120};
    bool known = weapon >= 1 && weapon < static_cast<int>(kTotals.size());
    return known ? kTotals[static_cast<std::size_t>(weapon)] : 0;
}
int WeaponParts::getWeaponParts(int weapon) {
    if (PlayerProfile::getInstance()->getUserWeaponLevel(weapon) != 0) {
        return getWeaponTotalParts(weapon);
    }
    return ProfileKeys::heldAt(partsKey(weapon));
}
bool WeaponParts::addWeaponPartOrGold(int weapon, ng::Node* host) {
    PlayerProfile& profile = *PlayerProfile::getInstance();
    int parts = getWeaponParts(weapon);
    // With 19 of 20 parts the last one is stored and false returned; the next call finds 20 and
    // pays gold.
    if (profile.getUserWeaponLevel(weapon) != 0 || parts >= getWeaponTotalParts(weapon)) {
        profile.addUserGold(kPartAsGold);
        return true;
    }
    setWeaponParts(weapon, parts + 1, host);
    return false;
}

void WeaponParts::setWeaponParts(int weapon, int parts, ng::Node* host) {
    // Stored as given, without a limit; addWeaponPartOrGold checks the total before it adds.
    ProfileKeys::store().setIntegerForKey(partsKey(weapon), parts);
    if (host != nullptr && weapon == 1 && parts == getWeaponTotalParts(1)) {
        PartsNotice::show(host);
    }
}

}  // namespace nestguard
