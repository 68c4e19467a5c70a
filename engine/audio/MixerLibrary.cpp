/*
 * Fills one table of SDL_mixer function pointers per process and hands it out through `get`. A
 * browser build takes the addresses at link time; elsewhere the shared library is opened and each
 * name bound at run time.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"
#endif

namespace ng {

namespace {

#ifdef __EMSCRIPTEN__

// The page's own SDL_mixer.
const MixerLibrary* openMixer() {
    static MixerLibrary mix;
#define NG_MIXER_LINKED(member, function) mix.member = &::function;
    NG_MIXER_FUNCTIONS(NG_MIXER_LINKED)
#undef NG_MIXER_LINKED
    return &mix;
}

#else

// The name the package depends on (libsdl2-mixer-2.0-0).
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

const MixerLibrary* openMixer() {
    static SharedLibrary library(kSoname);
    static MixerLibrary mix;
// `#function` turns the table's entry into the symbol's name, so one list feeds both pointer and
// lookup.
#define NG_MIXER_BOUND(member, function) library.bind(mix.member, #function);
    NG_MIXER_FUNCTIONS(NG_MIXER_BOUND)
#undef NG_MIXER_BOUND
    if (!library.isUsable()) {
        log("Audio: the sound library cannot be loaded (%s); playing silently",
            library.error().c_str());
        return nullptr;
    }
    return &mix;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    // A null result is kept too, so a failed opening is neither repeated nor logged again.
    static const MixerLibrary* const mix = openMixer();
    return mix;
}

}  // namespace ng
