#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace ng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;
constexpr int kMixChannels = 32;

}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
    if (device_ != Device::Open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [path, music] : music_) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::isOpen() {
    if (device_ != Device::Untried) {
        return device_ == Device::Open;
    }
    device_ = Device::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log("Audio: cannot open the audio device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelOwners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kMixChannels)), 0);
    device_ = Device::Open;
    return true;
}

_Mix_Music* SdlMixerBackend::music(const SoundFile& file) {
    if (file.path.empty() || !isOpen()) {
        return nullptr;
    }
    auto [entry, added] = music_.try_emplace(file.path, nullptr);
    if (added) {
        entry->second = Mix_LoadMUS(file.path.c_str());
        if (entry->second == nullptr) {
            log("Audio: cannot decode music \"%s\": %s", file.path.c_str(), Mix_GetError());
        }
    }
    return entry->second;
}

Mix_Chunk* SdlMixerBackend::chunk(const SoundFile& file) {
    if (file.path.empty() || !isOpen()) {
        return nullptr;
    }
    auto [entry, added] = chunks_.try_emplace(file.path, nullptr);
    if (added) {
        entry->second = Mix_LoadWAV(file.path.c_str());
        if (entry->second == nullptr) {
            log("Audio: cannot decode effect \"%s\": %s", file.path.c_str(), Mix_GetError());
        }
    }
    return entry->second;
}

void SdlMixerBackend::preloadMusic(const SoundFile& file) {
    music(file);
}

void SdlMixerBackend::playMusic(const SoundFile& file, bool loop) {
    if (_Mix_Music* track = music(file)) {
        if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
            log("Audio: cannot play music \"%s\": %s", file.name.c_str(), Mix_GetError());
        }
    } else if (device_ == Device::Open) {
        Mix_HaltMusic();
    }
}

void SdlMixerBackend::pauseMusic() {
    if (device_ == Device::Open) {
        Mix_PauseMusic();
    }
}

void SdlMixerBackend::resumeMusic() {
    if (device_ == Device::Open) {
        Mix_ResumeMusic();
    }
}

void SdlMixerBackend::stopMusic() {
    if (device_ == Device::Open) {
        Mix_HaltMusic();
    }
}

bool SdlMixerBackend::isMusicPlaying() const {
    return device_ == Device::Open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerBackend::preloadEffect(const SoundFile& file) {
    chunk(file);
}

void SdlMixerBackend::playEffect(unsigned id, const SoundFile& file, const EffectParams& params) {
    Mix_Chunk* sound = chunk(file);
    if (sound == nullptr) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, sound, params.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelOwners_.size())) {
        return;  // every channel busy: the effect is dropped
    }
    channelOwners_[static_cast<std::size_t>(channel)] = id;
    Mix_Volume(channel, static_cast<int>(params.gain * MIX_MAX_VOLUME));
    // Equal loudness at the centre; a hard pan silences the other side.
    const float right = (params.pan + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(255.0f * std::min(1.0f, 2.0f * (1.0f - right))),
                   static_cast<Uint8>(255.0f * std::min(1.0f, 2.0f * right)));
}

int SdlMixerBackend::channelOf(unsigned id) const {
    if (id == 0) {
        return -1;  // 0 marks a free channel
    }
    auto found = std::find(channelOwners_.begin(), channelOwners_.end(), id);
    return found == channelOwners_.end() ? -1 : static_cast<int>(found - channelOwners_.begin());
}

bool SdlMixerBackend::isEffectSounding(unsigned id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

void SdlMixerBackend::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelOwners_[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlMixerBackend::pauseAllEffects() {
    if (device_ == Device::Open) {
        // SDL_mixer stamps a paused channel with SDL_GetTicks() and reads a stamp of 0 as "not
        // paused", so a pause in the clock's first millisecond (right after the device opened,
        // or as its 32 bits wrap) would leave every effect sounding. The clock is let pass it.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        Mix_Pause(-1);
    }
}

void SdlMixerBackend::resumeAllEffects() {
    if (device_ == Device::Open) {
        Mix_Resume(-1);
    }
}

void SdlMixerBackend::stopAllEffects() {
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
        std::fill(channelOwners_.begin(), channelOwners_.end(), 0u);
    }
}

}  // namespace ng
