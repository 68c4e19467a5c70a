/*
 * Plays music and effects through the `MixerLibrary` table, opening the device when a sound is
 * first preloaded or played. `music` and `chunk` go through `isOpen`, decode a path once and keep
 * the result until destruction. `playEffect` lets the mixer choose a channel and records the
 * effect's id there; `channelOf` searches those records to turn an id back into a channel. Pause,
 * resume and stop look at `device_` directly, so they never open the device themselves.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"

namespace ng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;
constexpr int kMixChannels = 32;

}  // namespace

// Playback is halted before the sounds are freed, and they are freed while the mixer is still
// open. Unless the device is open there is nothing to undo: `isOpen` has already taken back its
// own partial steps, and `mix_` may be null.
SdlMixerBackend::~SdlMixerBackend() {
    if (device_ != Device::Open) {
        return;
    }
    mix_->haltChannel(-1);
    mix_->haltMusic();
    for (auto& [path, chunk] : chunks_) {
        mix_->freeChunk(chunk);
    }
    for (auto& [path, music] : music_) {
        mix_->freeMusic(music);
    }
    mix_->closeAudio();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::isOpen() {
    if (device_ != Device::Untried) {
        return device_ == Device::Open;
    }
    // Set before the attempt, so every early return below leaves the failure recorded and later
    // calls neither retry nor log again.
    device_ = Device::Failed;
    mix_ = MixerLibrary::get();
    if (mix_ == nullptr) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); playing silently", SDL_GetError());
        return false;
    }
    mix_->init(MIX_INIT_OGG);
    if (mix_->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        // Reads the error before the clean-up calls, which could replace it.
        log("Audio: cannot open the audio device (%s); playing silently", Mix_GetError());
        mix_->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Sized by the number of channels the mixer grants, which need not be the number asked for; 0
    // marks each as free.
    channelOwners_.assign(static_cast<std::size_t>(mix_->allocateChannels(kMixChannels)), 0);
    device_ = Device::Open;
    return true;
}

_Mix_Music* SdlMixerBackend::music(const SoundFile& file) {
    if (file.path.empty() || !isOpen()) {
        return nullptr;
    }
    // The entry goes in as null before loading, so a file that fails to decode is remembered as
    // null and is not tried or logged a second time.
    auto [entry, added] = music_.try_emplace(file.path, nullptr);
    if (added) {
        entry->second = mix_->loadMusic(file.path.c_str());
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
        // The final 1 makes SDL_mixer close the file stream itself once it has read it.
        entry->second = mix_->loadWavFrom(SDL_RWFromFile(file.path.c_str(), "rb"), 1);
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
        // -1 repeats without end, 0 plays the track once.
        if (mix_->playMusic(track, loop ? -1 : 0) != 0) {
            log("Audio: cannot play music \"%s\": %s", file.name.c_str(), Mix_GetError());
        }
    } else if (device_ == Device::Open) {
        // A track with no file or one that cannot be decoded still replaces the old music, with
        // silence. `device_` is current here because `music` has just run.
        mix_->haltMusic();
    }
}

void SdlMixerBackend::pauseMusic() {
    if (device_ == Device::Open) {
        mix_->pauseMusic();
    }
}

void SdlMixerBackend::resumeMusic() {
    if (device_ == Device::Open) {
        mix_->resumeMusic();
    }
}

void SdlMixerBackend::stopMusic() {
    if (device_ == Device::Open) {
        mix_->haltMusic();
    }
}

bool SdlMixerBackend::isMusicPlaying() const {
    // SDL_mixer counts paused music as playing, hence the second question.
    return device_ == Device::Open && mix_->playingMusic() != 0 && mix_->pausedMusic() == 0;
}

void SdlMixerBackend::preloadEffect(const SoundFile& file) {
    chunk(file);
}

void SdlMixerBackend::playEffect(unsigned id, const SoundFile& file, const EffectParams& params) {
    Mix_Chunk* sound = chunk(file);
    if (sound == nullptr) {
        return;
    }
    // The first -1 asks for any free channel, the last sets no time limit.
    const int channel = mix_->playChannelTimed(-1, sound, params.loop ? -1 : 0, -1);
    if (channel < 0 || channel >= static_cast<int>(channelOwners_.size())) {
        return;  // every channel busy: the effect is dropped
    }
    // The id stays here after the effect ends, until the channel is reused or stopped, so finding
    // an id does not prove that it still sounds.
    channelOwners_[static_cast<std::size_t>(channel)] = id;
    // A channel keeps its volume from one effect to the next, so it is set on every start. Gain
    // 0.5 gives 64 of 128.
    mix_->volume(channel, static_cast<int>(params.gain * MIX_MAX_VOLUME));
    // Equal loudness at the centre; a hard pan silences the other side.
    const float right = (params.pan + 1.0f) / 2.0f;
    // Pan 0 gives `right` 0.5 and both sides 255; pan 0.5 gives `right` 0.75, so left drops to 127
    // while right stays at 255.
    mix_->setPanning(channel, static_cast<Uint8>(255.0f * std::min(1.0f, 2.0f * (1.0f - right))),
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
    return channel >= 0 && mix_->playing(channel) != 0 && mix_->paused(channel) == 0;
}

void SdlMixerBackend::stopEffect(unsigned id) {
    // Needs no device check: `channelOwners_` is empty until the device opens, so the search then
    // yields -1.
    const int channel = channelOf(id);
    if (channel >= 0) {
        mix_->haltChannel(channel);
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
        mix_->pause(-1);
    }
}

void SdlMixerBackend::resumeAllEffects() {
    if (device_ == Device::Open) {
        mix_->resume(-1);
    }
}

void SdlMixerBackend::stopAllEffects() {
    if (device_ == Device::Open) {
        mix_->haltChannel(-1);
        std::fill(channelOwners_.begin(), channelOwners_.end(), 0u);
    }
}

}  // namespace ng
