#include "engine/audio/SilentBackend.h"

namespace ng {

void SilentBackend::playMusic(const SoundFile& music, bool loop) {
    played_.push_back(music.name);
    musicName_ = music.name;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void SilentBackend::pauseMusic() {
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
}

void SilentBackend::resumeMusic() {
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
}

void SilentBackend::stopMusic() {
    musicState_ = MusicState::Stopped;
    musicName_.clear();
}

void SilentBackend::playEffect(unsigned id, const SoundFile& effect, const EffectParams& params) {
    played_.push_back(effect.name);
    if (params.loop) {
        loopingEffects_.insert(id);
    }
}

void SilentBackend::stopAllEffects() {
    loopingEffects_.clear();
    effectsPaused_ = false;
}

}  // namespace ng
