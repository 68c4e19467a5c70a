#pragma once

#include <string>

namespace ng {
class SettingsStore;
}

namespace nestguard {

// How the profile's pieces (PlayerProfile, ShopStock, WeaponParts) name and read their keys in
// the settings store.
class ProfileKeys {
public:
    static ng::SettingsStore& store();
    // A key with its number: "weapon" + 3 + "_level" gives "weapon3_level".
    static std::string numbered(const char* prefix, int number, const char* suffix = "");
    // A balance or counter as the game counts it: a hand-edited negative one holds nothing.
    static int heldAt(const std::string& key);
};

}  // namespace nestguard
