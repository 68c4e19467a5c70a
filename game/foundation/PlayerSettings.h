#pragma once

#include <cstdint>

namespace nestguard {

// The player's switches, kept in the profile like the rest of it and read at start:
// "musicOn" and "effectsOn" (default on), "lessFlashing" (default off: the storm, the thunder
// and the bright horn light the field fully) and "fullscreen" (default off; the desktop
// window's). The sound switches take effect in the audio engine, through which every sound
// goes, so that no screen can play past them.
class PlayerSettings {
public:
    static bool isMusicOn();
    // Stores the switch and stops or restarts the music at once.
    static void setMusicOn(bool on);
    static bool isEffectsOn();
    static void setEffectsOn(bool on);
    static bool isLessFlashing();
    static void setLessFlashing(bool on);
    // The stored choice, which the window's fullscreen keys change too (from `apply` on).
    static bool isFullscreen();
    // Stores the choice and switches the window, where there is one.
    static void setFullscreen(bool on);
    // At start: the stored switches handed to the audio engine and the window, and the
    // fullscreen keys kept in the profile from then on.
    static void apply();

    // A flash that less flashing tones down keeps this share of its brightness.
    static constexpr float kLessFlashingShare = 1.0f / 3;
    // The opacity a flash's light is drawn at: full, or its share under less flashing.
    static std::uint8_t flashOpacity();
    // Under less flashing, never more flashes than this in a second.
    static constexpr int kLessFlashingPerSecond = 3;

private:
    static void keepFullscreenFromKeys();
};

}  // namespace nestguard
