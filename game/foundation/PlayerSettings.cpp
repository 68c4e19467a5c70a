#include "game/foundation/PlayerSettings.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FullscreenSwitch.h"
#include "engine/store/SettingsStore.h"

namespace nestguard {

namespace {

constexpr const char* kMusicKey = "musicOn";
constexpr const char* kEffectsKey = "effectsOn";
constexpr const char* kLessFlashingKey = "lessFlashing";
constexpr const char* kFullscreenKey = "fullscreen";

ng::SettingsStore& store() {
    return *ng::SettingsStore::getInstance();
}

}  // namespace

bool PlayerSettings::isMusicOn() {
    return store().getBoolForKey(kMusicKey, true);
}

void PlayerSettings::setMusicOn(bool on) {
    store().setBoolForKey(kMusicKey, on);
    ng::AudioEngine::getInstance()->setMusicOn(on);
}

bool PlayerSettings::isEffectsOn() {
    return store().getBoolForKey(kEffectsKey, true);
}

void PlayerSettings::setEffectsOn(bool on) {
    store().setBoolForKey(kEffectsKey, on);
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    if (!on) {
        // A long effect still sounding (the machine gun, a loop) ends with the switch.
        audio->stopAllEffects();
    }
    audio->setEffectsOn(on);
}

bool PlayerSettings::isLessFlashing() {
    return store().getBoolForKey(kLessFlashingKey, false);
}

void PlayerSettings::setLessFlashing(bool on) {
    store().setBoolForKey(kLessFlashingKey, on);
}

std::uint8_t PlayerSettings::flashOpacity() {
    constexpr float kFull = 255;
    return static_cast<std::uint8_t>(isLessFlashing() ? kFull * kLessFlashingShare : kFull);
}

bool PlayerSettings::isFullscreen() {
    return store().getBoolForKey(kFullscreenKey, false);
}

void PlayerSettings::setFullscreen(bool on) {
    store().setBoolForKey(kFullscreenKey, on);
    ng::FullscreenSwitch::set(on);
}

void PlayerSettings::keepFullscreenFromKeys() {
    // F11 or Alt+Enter is as much the player's choice as the switch: the next start and the
    // panel's switch show the window as it was left.
    ng::FullscreenSwitch::observe([](bool full) {
        if (full != isFullscreen()) {
            store().setBoolForKey(kFullscreenKey, full);
        }
    });
}

void PlayerSettings::apply() {
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    audio->setMusicOn(isMusicOn());
    audio->setEffectsOn(isEffectsOn());
    if (isFullscreen()) {
        ng::FullscreenSwitch::set(true);
    }
    keepFullscreenFromKeys();
}

}  // namespace nestguard
