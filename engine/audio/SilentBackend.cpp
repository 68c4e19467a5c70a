/*
 * Tracks the state a player would be in without making a sound: music moves between three states,
 * and an effect's id is kept only if it loops. Both play calls record the name in a bounded
 * history and in a running count.
 */
#include "engine/audio/SilentBackend.h"

namespace ng {

void SilentBackend::playMusic(const SoundFile& music, bool loop) {
    remember(music.name);
    musicName_ = music.name;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void SilentBackend::pauseMusic() {
    // Pausing stopped music leaves it stopped, so a later resume cannot start it.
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
    remember(effect.name);
    if (params.loop) {
        loopingEffects_.insert(id);
    }
}

long SilentBackend::timesPlayed(const std::string& name) const {
    auto found = startsByName_.find(name);
    return found == startsByName_.end() ? 0 : found->second;
}

void SilentBackend::clearPlayed() {
    recent_.clear();
    startsByName_.clear();
}

void SilentBackend::remember(const std::string& name) {
    recent_.push_back(name);
    // The oldest name leaves once the limit is passed; its count stays.
    if (recent_.size() > kRecentSounds) {
        recent_.pop_front();
    }
    ++startsByName_[name];
}

void SilentBackend::stopAllEffects() {
    loopingEffects_.clear();
    effectsPaused_ = false;
}

}  // namespace ng
