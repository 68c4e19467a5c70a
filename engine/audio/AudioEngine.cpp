/*
 * Passes the game's music and effect requests to a replaceable backend, turning names into files
 * on the way. The current music, its loop flag and its paused state are remembered here, apart
 * from the backend, so the track can be started again after music is switched back on or the
 * backend is replaced. Effects are not remembered: one requested while effects are off is never
 * played.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

// NaN would pass through std::clamp unchanged, so values that are not finite take the fallback
// instead.
float clampOr(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return &ServiceSlot<AudioEngine>::current();
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is replaced by a SilentBackend, so the other methods can use backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
    if (musicOn_) {
        startMusic();
    }
}

void AudioEngine::startMusic() {
    if (!music_) {
        return;
    }
    backend_->playMusic(resolve(music_->name), music_->loop);
    // The backend has no way to start music paused, so a remembered pause is applied right after
    // starting.
    if (music_->paused) {
        backend_->pauseMusic();
    }
}

void AudioEngine::setMusicOn(bool on) {
    if (on == musicOn_) {
        return;
    }
    musicOn_ = on;
    if (!on) {
        backend_->stopMusic();
        return;
    }
    if (music_) {
        notifyPlayed(music_->name);
    }
    startMusic();
}

void AudioEngine::notifyPlayed(const std::string& name) const {
    if (playObserver_) {
        playObserver_(name);
    }
}

SoundFile AudioEngine::resolve(const std::string& name) {
    SoundFile sound{name, FileUtils::getInstance()->fullPathForFilename(name)};
    // The insert succeeds once per name, so a missing sound played repeatedly is logged a single
    // time.
    if (sound.path.empty() && reportedMissing_.insert(name).second) {
        log("AudioEngine: no sound file \"%s\"; it plays as silence", name.c_str());
    }
    return sound;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    backend_->preloadMusic(resolve(name));
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    // Stored even while music is off, so that setMusicOn(true) can start it later.
    music_ = Music{name, loop, false};
    if (!musicOn_) {
        return;
    }
    notifyPlayed(name);
    backend_->playMusic(resolve(name), loop);
}

void AudioEngine::pauseBackgroundMusic() {
    if (music_) {
        music_->paused = true;
    }
    if (musicOn_) {
        backend_->pauseMusic();
    }
}
void AudioEngine::resumeBackgroundMusic() {
    if (music_) {
        music_->paused = false;
    }
    if (musicOn_) {
        backend_->resumeMusic();
    }
}
void AudioEngine::stopBackgroundMusic() {
    // Forgetting the track keeps a later setMusicOn or setBackend from bringing it back.
    music_.reset();
    backend_->stopMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& name) {
    backend_->preloadEffect(resolve(name));
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan,
                                 float gain) {
    const unsigned id = nextEffectId_++;
    // When the counter wraps around to 0 it moves on to 1, so 0 is not handed out after a wrap.
    if (nextEffectId_ == 0) {
        nextEffectId_ = 1;
    }
    // The caller gets an id even with effects off, though the backend never hears of it.
    if (!effectsOn_) {
        return id;
    }
    notifyPlayed(name);
    // A pitch of 3 is limited to 2, while a pitch of NaN becomes 1.
    EffectParams params{loop, clampOr(pitch, 0.5f, 2.0f, 1.0f), clampOr(pan, -1.0f, 1.0f, 0.0f),
                        clampOr(gain, 0.0f, 1.0f, 1.0f)};
    backend_->playEffect(id, resolve(name), params);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}
void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

}  // namespace ng
