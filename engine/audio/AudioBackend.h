#pragma once

#include <string>

namespace ng {

// One sound as the backend sees it: the name the game asked for and the file it resolved to
// ("" when no such file exists, which the backend plays as silence).
struct SoundFile {
    std::string name;
    std::string path;
};

// How an effect is played. Pitch is a speed factor (1 = as recorded), pan runs from -1 (left)
// to 1 (right), gain from 0 to 1.
struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

// Where the audio engine's requests end up. Effect ids are handed out by the engine; a
// backend maps them to whatever it plays them on. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const SoundFile& music) = 0;
    virtual void playMusic(const SoundFile& music, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // True while music is playing and not paused.
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const SoundFile& effect) = 0;
    virtual void playEffect(unsigned id, const SoundFile& effect, const EffectParams& params) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace ng
