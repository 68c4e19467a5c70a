#pragma once

#include <SDL_mixer.h>

// Each function the backend calls: its member's name and SDL_mixer's.
#define NG_MIXER_FUNCTIONS(X)                 \
    X(init, Mix_Init)                         \
    X(quit, Mix_Quit)                         \
    X(openAudio, Mix_OpenAudio)               \
    X(closeAudio, Mix_CloseAudio)             \
    X(allocateChannels, Mix_AllocateChannels) \
    X(loadMusic, Mix_LoadMUS)                 \
    X(freeMusic, Mix_FreeMusic)               \
    X(playMusic, Mix_PlayMusic)               \
    X(pauseMusic, Mix_PauseMusic)             \
    X(resumeMusic, Mix_ResumeMusic)           \
    X(haltMusic, Mix_HaltMusic)               \
    X(playingMusic, Mix_PlayingMusic)         \
    X(pausedMusic, Mix_PausedMusic)           \
    X(loadWavFrom, Mix_LoadWAV_RW)            \
    X(freeChunk, Mix_FreeChunk)               \
    X(playChannelTimed, Mix_PlayChannelTimed) \
    X(volume, Mix_Volume)                     \
    X(setPanning, Mix_SetPanning)             \
    X(haltChannel, Mix_HaltChannel)           \
    X(playing, Mix_Playing)                   \
    X(paused, Mix_Paused)                     \
    X(pause, Mix_Pause)                       \
    X(resume, Mix_Resume)

namespace ng {

// The functions of SDL_mixer the sounding backend calls, from the library opened when the
// audio device is first opened: a headless run never opens it, and SDL_mixer pulls its
// decoders (and theirs: synthesizers, sound servers) into the process. A browser build links
// SDL_mixer into the page and points these at it.
struct MixerLibrary {
    // The process's SDL_mixer, opened on the first call; null when it cannot be opened, with
    // one log line saying so. Main thread only.
    static const MixerLibrary* get();

#define NG_MIXER_MEMBER(member, function) decltype(&::function) member = nullptr;
    NG_MIXER_FUNCTIONS(NG_MIXER_MEMBER)
#undef NG_MIXER_MEMBER
};

}  // namespace ng
