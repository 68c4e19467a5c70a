#include "game/foundation/GameLanguage.h"

#include "engine/store/SettingsStore.h"

namespace nestguard {

namespace {

constexpr const char* kKey = "language";

}  // namespace

// Only the player's stored choice for now; anything else reads as Chinese, the game's own.
Language GameLanguage::current() {
    return ng::SettingsStore::getInstance()->getStringForKey(kKey, "zh") == "en"
               ? Language::English
               : Language::Chinese;
}

void GameLanguage::choose(Language language) {
    ng::SettingsStore::getInstance()->setStringForKey(kKey,
                                                      language == Language::English ? "en" : "zh");
}

}  // namespace nestguard
