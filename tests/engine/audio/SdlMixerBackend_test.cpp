/*
 * Runs the SDL mixer backend against a real wave file, once on SDL's dummy audio driver and once
 * with a driver name that does not exist. The fixture writes the file into a scratch folder and
 * saves the SDL_AUDIODRIVER variable, which each test overrides before it constructs a backend and
 * TearDown puts back. The first test walks music and effects through play, pause, resume and stop;
 * the second checks that the same kind of calls do nothing when no device opened.
 */
#include "engine/audio/SdlMixerBackend.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nestguard {

namespace fs = std::filesystem;
using ng::SdlMixerBackend;

namespace {

// One second of a quiet 16-bit mono square wave.
void writeWav(const fs::path& path) {
    constexpr std::uint32_t kRate = 22050;
    constexpr std::uint32_t kSamples = kRate;
    std::ofstream out(path, std::ios::binary);
    // These write the bytes in memory order, which fits the little-endian wave format on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header follow, then 22050 * 2 =
    // 44100 bytes of samples, 44136 in all.
    u32(36 + kSamples * 2);
    out << "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, and the next 1 is the number of channels.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(kSamples * 2);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        // 50 samples high and 50 low make a period of 100 samples, about 220 Hz. The cast turns
        // -800 into its 16-bit two's complement pattern.
        u16(static_cast<std::uint16_t>((i / 50) % 2 == 0 ? 800 : -800));
    }
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied, since a later setenv may invalidate the pointer from getenv. An empty string
        // makes TearDown unset the variable.
        savedDriver_ = driver != nullptr ? driver : "";
        wav_ = (scratch_ / "click.wav").string();
        writeWav(wav_);
    }
    void TearDown() override {
        if (savedDriver_.empty()) {
            ::unsetenv("SDL_AUDIODRIVER");
        } else {
            ::setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
    }

    std::string savedDriver_;
    ScratchFolder scratch_;
    std::string wav_;
};

TEST_F(SdlMixerBackendTest, PlaysOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device is opened while the backend is constructed, so the driver has to be chosen before
    // this line.
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.isOpen());

    // Looping keeps the one-second sound from running out between the checks, here and for effects
    // 1 and 2.
    backend.playMusic({"click.wav", wav_}, true);
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.pauseMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());

    backend.playEffect(1, {"click.wav", wav_}, {true, 1.0f, -1.0f, 0.5f});
    backend.playEffect(2, {"click.wav", wav_}, {true, 1.0f, 1.0f, 1.0f});
    // Effect 3 has no path and effect 4 names a file that does not exist; neither may sound or
    // disturb the two that play.
    backend.playEffect(3, {"gone.wav", ""}, {});
    backend.playEffect(4, {"bad.wav", (scratch_ / "nothing.wav").string()}, {});
    EXPECT_TRUE(backend.isEffectSounding(1));
    EXPECT_TRUE(backend.isEffectSounding(2));
    EXPECT_FALSE(backend.isEffectSounding(3));
    EXPECT_FALSE(backend.isEffectSounding(4));

    backend.stopEffect(1);
    EXPECT_FALSE(backend.isEffectSounding(1));
    EXPECT_TRUE(backend.isEffectSounding(2)) << "stopping one effect leaves the others";
    backend.stopEffect(3);

    backend.pauseAllEffects();
    // A paused effect does not count as sounding, yet it keeps its place and comes back on resume.
    EXPECT_FALSE(backend.isEffectSounding(2));
    backend.resumeAllEffects();
    EXPECT_TRUE(backend.isEffectSounding(2));
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectSounding(2));
}

TEST_F(SdlMixerBackendTest, NoDeviceMeansSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerBackend backend;
    EXPECT_FALSE(backend.isOpen());
    backend.playMusic({"click.wav", wav_}, true);
    EXPECT_FALSE(backend.isMusicPlaying());
    // No result is checked from here on: the calls only have to return without a device.
    backend.playEffect(1, {"click.wav", wav_}, {});
    backend.pauseAllEffects();
    backend.resumeAllEffects();
    backend.stopEffect(1);
}

}  // namespace

}  // namespace nestguard
