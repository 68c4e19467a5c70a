#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ng {

// Plays nothing and remembers everything: the backend of headless runs and tests, which can
// ask what was played and in which state music and effects are.
class SilentBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    void preloadMusic(const SoundFile&) override {}
    void playMusic(const SoundFile& music, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }

    void preloadEffect(const SoundFile&) override {}
    void playEffect(unsigned id, const SoundFile& effect, const EffectParams& params) override;
    void stopEffect(unsigned id) override { loopingEffects_.erase(id); }
    void pauseAllEffects() override { effectsPaused_ = true; }
    void resumeAllEffects() override { effectsPaused_ = false; }
    void stopAllEffects() override;

    // Names of the music and effects started, in order, as the game gave them.
    const std::vector<std::string>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

    MusicState musicState() const { return musicState_; }
    const std::string& musicName() const { return musicName_; }
    bool musicLoops() const { return musicLoop_; }
    bool effectsPaused() const { return effectsPaused_; }
    // A looping effect sounds until it is stopped; a one-shot one ends at once here.
    bool isEffectLooping(unsigned id) const { return loopingEffects_.count(id) != 0; }

private:
    std::vector<std::string> played_;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicName_;
    bool musicLoop_ = false;
    bool effectsPaused_ = false;
    std::set<unsigned> loopingEffects_;
};

}  // namespace ng
