#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace ng {

struct MixerLibrary;

// Plays through SDL_mixer. The library and the audio device are opened on first use; when
// either cannot be opened, one log line says so and the backend stays silent. Files are decoded
// once and kept. Pitch is not shifted (SDL_mixer has no resampling per channel); pan and gain are
// applied.
class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() = default;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;
    ~SdlMixerBackend() override;

    void preloadMusic(const SoundFile& music) override;
    void playMusic(const SoundFile& music, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;

    void preloadEffect(const SoundFile& effect) override;
    void playEffect(unsigned id, const SoundFile& effect, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    // Whether the device is open (opening it now if that was not yet tried).
    bool isOpen();
    // True while effect `id` plays and is not paused.
    bool isEffectSounding(unsigned id) const;

private:
    _Mix_Music* music(const SoundFile& file);
    Mix_Chunk* chunk(const SoundFile& file);
    int channelOf(unsigned id) const;

    enum class Device { Untried, Open, Failed };
    Device device_ = Device::Untried;
    const MixerLibrary* mix_ = nullptr;  // set once the device is tried
    std::unordered_map<std::string, _Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelOwners_;  // effect id last started on each channel
};

}  // namespace ng
