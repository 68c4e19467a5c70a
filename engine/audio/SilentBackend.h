#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace ng {

// Plays nothing and remembers what it was asked: the backend of headless runs and tests, which
// can ask what was played lately, how often each sound was, and in which state music and
// effects are.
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

    // How many of the latest sounds `played()` keeps: enough for any test to see a scene's
    // sounds in order, and a fixed cost however long a headless run plays.
    static constexpr std::size_t kRecentSounds = 1024;

    // Names of the latest music and effects started (at most kRecentSounds), oldest first,
    // as the game gave them.
    const std::deque<std::string>& played() const { return recent_; }
    // How often the music or effect `name` was started, including starts gone from
    // `played()`. Both count from the last clearPlayed.
    long timesPlayed(const std::string& name) const;
    void clearPlayed();

    MusicState musicState() const { return musicState_; }
    const std::string& musicName() const { return musicName_; }
    bool musicLoops() const { return musicLoop_; }
    bool effectsPaused() const { return effectsPaused_; }
    // A looping effect sounds until it is stopped; a one-shot one ends at once here.
    bool isEffectLooping(unsigned id) const { return loopingEffects_.count(id) != 0; }

private:
    void remember(const std::string& name);

    std::deque<std::string> recent_;
    std::unordered_map<std::string, long> startsByName_;  // as many keys as sound names
    MusicState musicState_ = MusicState::Stopped;
    std::string musicName_;
    bool musicLoop_ = false;
    bool effectsPaused_ = false;
    std::set<unsigned> loopingEffects_;
};

}  // namespace ng
