#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace ng {

// Background music and sound effects by file name. Names resolve through FileUtils; a name
// with no file gets one log line (once per name) and plays as silence, still with an id.
// Each sound played is told to the play observer. Silent until the program installs a
// sounding backend. Main thread only.
class AudioEngine {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static AudioEngine* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    AudioEngine();

    // Replaces the backend (null: silent). The effects the old one played stop with it; the
    // music goes on in the new one, from its start, paused if it was (a browser lets sound
    // start only once the player touched the page, so the music the game began in silence
    // is heard from then on).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    void preloadBackgroundMusic(const std::string& name);
    // Replaces whatever music was playing.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    // Pausing keeps the music's place; resuming continues from there.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // True while music plays and is not paused.
    bool isBackgroundMusicPlaying() const;

    // The player's switches, both on at first. Music off stops the music at once and keeps it
    // silent whatever is played, paused or resumed meanwhile; the music last asked for starts
    // again when it is switched back on (paused if it was). Effects off plays no effect at all
    // (each still gets its id) and tells the play observer of none.
    void setMusicOn(bool on);
    bool isMusicOn() const { return musicOn_; }
    void setEffectsOn(bool on) { effectsOn_ = on; }
    bool isEffectsOn() const { return effectsOn_; }

    void preloadEffect(const std::string& name);
    // Returns the effect's id, 1 and up (never 0), also when the file is missing. Pitch is a
    // speed factor (0.5 to 2), pan -1 (left) to 1 (right), gain 0 to 1; values outside are
    // clamped. The SDL backend does not shift pitch.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Unknown or finished ids are ignored.
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    // Hears the name of every music or effect played, before it starts. Null: none.
    using PlayObserver = std::function<void(const std::string& name)>;
    void setPlayObserver(PlayObserver observer) { playObserver_ = std::move(observer); }

private:
    void notifyPlayed(const std::string& name) const;
    SoundFile resolve(const std::string& name);
    // Starts the music last asked for in the backend, as it stood.
    void startMusic();

    // The music the game last asked for and has not stopped.
    struct Music {
        std::string name;
        bool loop = true;
        bool paused = false;
    };

    std::unique_ptr<AudioBackend> backend_;
    std::optional<Music> music_;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    unsigned nextEffectId_ = 1;
    std::set<std::string> reportedMissing_;
    PlayObserver playObserver_;
};

}  // namespace ng
