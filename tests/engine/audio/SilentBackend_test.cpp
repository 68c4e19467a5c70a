#include "engine/audio/SilentBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventLog.h"

namespace nestguard {

using ng::AudioEngine;
using ng::SilentBackend;
using testing::ElementsAre;

namespace {

class SilentBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentBackend>();
        backend_ = backend.get();
        audio_->setBackend(std::move(backend));
        // Thousands of sounds: keep the event log out of the way.
        ng::EventLog::getInstance().setSink([](const std::string&) {});
    }
    void TearDown() override {
        audio_->setBackend(nullptr);
        ng::EventLog::getInstance().setSink(nullptr);
    }

    AudioEngine* audio_ = AudioEngine::getInstance();
    SilentBackend* backend_ = nullptr;
};

// A headless run of many battles once kept every sound it played (17 MB over 1,675 battles):
// the record keeps the latest sounds in order and a count per name, however long the run.
TEST_F(SilentBackendTest, ALongRunKeepsTheLatestSoundsInOrderAndCountsEveryOne) {
    const std::vector<std::string> names = {"Button30.ogg", "shotgun.ogg", "boom.ogg"};
    const std::size_t plays = 3 * SilentBackend::kRecentSounds + 7;
    audio_->playBackgroundMusic("main.wav", true);
    for (std::size_t i = 0; i < plays; ++i) {
        audio_->playEffect(names[i % names.size()]);
    }

    const auto& played = backend_->played();
    ASSERT_EQ(played.size(), SilentBackend::kRecentSounds);
    for (std::size_t back = 1; back <= played.size(); ++back) {
        ASSERT_EQ(played[played.size() - back], names[(plays - back) % names.size()]) << back;
    }
    long counted = 0;
    for (const std::string& name : names) {
        counted += backend_->timesPlayed(name);
    }
    EXPECT_EQ(counted, static_cast<long>(plays));
    EXPECT_EQ(backend_->timesPlayed("Button30.ogg"), static_cast<long>((plays + 2) / 3));
    EXPECT_EQ(backend_->timesPlayed("main.wav"), 1) << "music counts too";
    EXPECT_EQ(backend_->timesPlayed("never.ogg"), 0);

    backend_->clearPlayed();
    EXPECT_TRUE(backend_->played().empty());
    EXPECT_EQ(backend_->timesPlayed("shotgun.ogg"), 0);
    audio_->playEffect("boom.ogg");
    EXPECT_THAT(backend_->played(), ElementsAre("boom.ogg"));
    EXPECT_EQ(backend_->timesPlayed("boom.ogg"), 1);
}

}  // namespace

}  // namespace nestguard
