/*
 * Drives the process-wide AudioEngine against a backend that makes no sound and notes what reaches
 * it, so that each test compares calls to the engine with what the backend was asked to do. The
 * fixture gives the engine a fresh recording backend before each test and keeps a plain pointer to
 * it for the checks. The engine is one shared object, so its music, switches, backend and play
 * observer carry over between tests unless TearDown resets them. Several tests swap the backend
 * midway and from then on look at the new one.
 */
#include "engine/audio/AudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SilentBackend.h"
#include "engine/store/FileUtils.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace fs = std::filesystem;
using ng::AudioEngine;
using ng::SilentBackend;
using testing::ElementsAre;

namespace {

// Records every request with the path it resolved to.
class RecordingBackend : public SilentBackend {
public:
    // Notes the request and then passes it on to the base class, whose records the tests read as
    // well: played() and isEffectLooping() depend on that call.
    void playEffect(unsigned id, const ng::SoundFile& effect,
                    const ng::EffectParams& params) override {
        paths.push_back(effect.path);
        lastParams = params;
        SilentBackend::playEffect(id, effect, params);
    }
    // Gets one entry for each effect that reaches the backend; music is not entered here, so an
    // empty list means that no effect was asked for.
    std::vector<std::string> paths;
    // Overwritten by each effect, so it must be read before the next one is played.
    ng::EffectParams lastParams;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.write("sfx/0.ogg", "not decoded by the silent backend");
        assets_.write("main.wav", "music");
        // Lets the tests say "0.ogg" for the file written as sfx/0.ogg above.
        ng::FileUtils::getInstance()->setSearchPaths({"sfx/"});
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move below empties `backend`. The engine owns the object from then on,
        // so backend_ may be used only as long as this backend is the installed one.
        backend_ = backend.get();
        audio_->setBackend(std::move(backend));
    }
    void TearDown() override {
        // The process's engine outlives the test: the music it started would go on in the
        // next test's backend.
        audio_->stopBackgroundMusic();
        // Comes after the music is stopped, since switching music on brings back the track last
        // asked for. Both switches are reset because a test that left one off would silence the
        // tests after it.
        audio_->setMusicOn(true);
        audio_->setEffectsOn(true);
        audio_->setBackend(nullptr);
        // The observers set in the tests hold references to vectors local to the test body, which
        // are gone by now; a sound played later must not reach them.
        audio_->setPlayObserver(nullptr);
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    AudioEngine* audio_ = AudioEngine::getInstance();
    RecordingBackend* backend_ = nullptr;
};

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndResolveThroughTheSearchPaths) {
    const unsigned first = audio_->playEffect("0.ogg");
    // Looping is asked for on a name that has no file, to show that such an effect still gets an
    // id and can be stopped by it.
    const unsigned second = audio_->playEffect("missing.ogg", true, 1.0f, -0.5f, 0.25f);
    const unsigned third = audio_->playEffect("missing.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    // The missing names reach the backend too: three calls give three entries here and three in
    // `paths`, in the order of the calls.
    EXPECT_THAT(backend_->played(), ElementsAre("0.ogg", "missing.ogg", "missing.ogg"));
    EXPECT_THAT(backend_->paths, ElementsAre((assets_ / "sfx/0.ogg").string(), "", ""));
    EXPECT_TRUE(backend_->isEffectLooping(second));

    audio_->stopEffect(second);
    EXPECT_FALSE(backend_->isEffectLooping(second));
    audio_->stopEffect(987654);  // unknown ids are ignored
}

TEST_F(AudioEngineTest, AMissingFileIsLoggedOncePerName) {
    // The engine outlives each test, so the two absent names are ones that no other test in this
    // file uses; an earlier mention could otherwise change the count.
    testing::internal::CaptureStderr();
    audio_->preloadEffect("absent-a.ogg");
    audio_->playEffect("absent-a.ogg");
    audio_->playEffect("absent-b.ogg");
    audio_->playEffect("absent-b.ogg");
    audio_->playEffect("0.ogg");
    const std::string log = testing::internal::GetCapturedStderr();
    // Counts line ends, one per message. Four of the calls name an absent file, but with two
    // distinct names, so two lines are expected; preloading and playing share the same once-only
    // rule, and "0.ogg", which exists, adds nothing.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("absent-a.ogg"), std::string::npos);
    EXPECT_NE(log.find("absent-b.ogg"), std::string::npos);
}

TEST_F(AudioEngineTest, EffectParametersAreClampedIntoRange) {
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    // Pitch is held to 0.5..2, pan to -1..1 and gain to 0..1: in the second row 5 becomes 2, -3
    // becomes -1 and 2 becomes 1. NaN compares false with both bounds, so it has a row of its own
    // and must give the neutral values 1, 0 and 1.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {5.0f, -3.0f, 2.0f, 2.0f, -1.0f, 1.0f},
        {0.0f, 3.0f, -1.0f, 0.5f, 1.0f, 0.0f},
        {NAN, NAN, NAN, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        audio_->playEffect("0.ogg", false, c.pitch, c.pan, c.gain);
        EXPECT_FLOAT_EQ(backend_->lastParams.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(backend_->lastParams.pan, c.wantPan);
        EXPECT_FLOAT_EQ(backend_->lastParams.gain, c.wantGain);
    }
}

TEST_F(AudioEngineTest, MusicPauseAndResumeKeepTheTrack) {
    audio_->preloadBackgroundMusic("main.wav");
    // Preloading alone must not start the track.
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic("main.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(backend_->musicState(), SilentBackend::MusicState::Paused);
    // A second pause changes nothing, and pauses are not counted: the single resume below is
    // enough to bring the music back.
    audio_->pauseBackgroundMusic();
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(backend_->musicName(), "main.wav");
    EXPECT_TRUE(backend_->musicLoops());
    EXPECT_THAT(backend_->played(), ElementsAre("main.wav")) << "resuming does not restart";

    audio_->stopBackgroundMusic();
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying()) << "stopped music does not resume";
}

// The music begun before the backend changed goes on in the new one as it was; effects do
// not, and stopped music stays stopped.
TEST_F(AudioEngineTest, TheMusicGoesOnInANewBackend) {
    struct Case {
        const char* what;
        bool pause, stop;
        SilentBackend::MusicState want;
    };
    const Case cases[] = {
        {"playing", false, false, SilentBackend::MusicState::Playing},
        {"paused", true, false, SilentBackend::MusicState::Paused},
        {"stopped", false, true, SilentBackend::MusicState::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Started without looping, so that the check of musicLoops() below shows the flag was
        // carried over as it was given.
        audio_->playBackgroundMusic("main.wav", false);
        // A looping effect would still be sounding at the change of backend, which makes it the
        // case worth checking for not being carried over.
        audio_->playEffect("0.ogg", true);
        if (c.pause) {
            audio_->pauseBackgroundMusic();
        }
        if (c.stop) {
            audio_->stopBackgroundMusic();
        }
        auto next = std::make_unique<RecordingBackend>();
        // Kept because the move into the engine leaves `next` empty.
        RecordingBackend* heard = next.get();
        audio_->setBackend(std::move(next));
        EXPECT_EQ(heard->musicState(), c.want);
        // Stopped music has no track to hand over, so the name and the loop flag are checked only
        // for the playing and paused cases.
        if (c.want != SilentBackend::MusicState::Stopped) {
            EXPECT_EQ(heard->musicName(), "main.wav");
            EXPECT_FALSE(heard->musicLoops());
        }
        EXPECT_TRUE(heard->paths.empty()) << "effects stop with the old backend";
        audio_->stopBackgroundMusic();
    }
}

// Whatever the screens ask of the music while it is switched off (a new track, the pauses
// and resumes of dialogs and of the background), it stays silent and unheard; switched on, the
// track last asked for comes back as it stood.
TEST_F(AudioEngineTest, MusicSwitchedOffStaysSilentUntilSwitchedOnAgain) {
    std::vector<std::string> heard;
    audio_->setPlayObserver([&heard](const std::string& name) { heard.push_back(name); });
    audio_->playBackgroundMusic("main.wav", true);
    audio_->setMusicOn(false);
    EXPECT_EQ(backend_->musicState(), SilentBackend::MusicState::Stopped) << "at once";
    audio_->resumeBackgroundMusic();
    // Asked for while music is off, so it is only remembered: it replaces "main.wav" as the track
    // to come back, with its own loop flag of false.
    audio_->playBackgroundMusic("other.wav", false);
    audio_->pauseBackgroundMusic();
    audio_->resumeBackgroundMusic();
    // Replaces the fixture's backend, so backend_ is not used from here on; the checks go through
    // `next`. The cast is sound because the object was created as a RecordingBackend on this line.
    audio_->setBackend(std::make_unique<RecordingBackend>());
    auto* next = static_cast<RecordingBackend*>(audio_->getBackend());
    EXPECT_EQ(next->musicState(), SilentBackend::MusicState::Stopped) << "nor in a new backend";
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_THAT(heard, ElementsAre("main.wav")) << "nothing played while off";

    // The last request before switching on decides the state: the resume above would have the
    // track come back playing, this pause has it come back paused.
    audio_->pauseBackgroundMusic();
    audio_->setMusicOn(true);
    EXPECT_EQ(next->musicState(), SilentBackend::MusicState::Paused);
    EXPECT_EQ(next->musicName(), "other.wav");
    EXPECT_FALSE(next->musicLoops());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // "other.wav" is reported once, and not before the music was switched on, as the check of
    // `heard` above shows.
    EXPECT_THAT(heard, ElementsAre("main.wav", "other.wav"));
}

TEST_F(AudioEngineTest, EffectsSwitchedOffPlayNothingButStillGetIds) {
    std::vector<std::string> heard;
    audio_->setPlayObserver([&heard](const std::string& name) { heard.push_back(name); });
    audio_->setEffectsOn(false);
    // A caller can keep and later stop the id without knowing about the switch, so ids stay
    // distinct and nonzero even when nothing is played.
    const unsigned first = audio_->playEffect("0.ogg");
    const unsigned second = audio_->playEffect("0.ogg", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(backend_->paths.empty());
    EXPECT_FALSE(backend_->isEffectLooping(second));
    EXPECT_TRUE(heard.empty());
    audio_->stopEffect(second);  // an id never played is ignored like any other

    audio_->setEffectsOn(true);
    audio_->playEffect("0.ogg");
    EXPECT_THAT(heard, ElementsAre("0.ogg"));
}

TEST_F(AudioEngineTest, PausedEffectsResume) {
    const unsigned loop = audio_->playEffect("0.ogg", true);
    audio_->pauseAllEffects();
    EXPECT_TRUE(backend_->effectsPaused());
    audio_->resumeAllEffects();
    EXPECT_FALSE(backend_->effectsPaused());
    // The loop must survive the pause under the same id; only stopping ends it.
    EXPECT_TRUE(backend_->isEffectLooping(loop));
    audio_->stopAllEffects();
    EXPECT_FALSE(backend_->isEffectLooping(loop));
}

TEST_F(AudioEngineTest, PlayedSoundsAreToldToThePlayObserverByTheNameGiven) {
    std::vector<std::string> played;
    // The observer hears of effects and music alike, in call order, and of a name without a file
    // too. It gets "0.ogg" as passed in, not the path it resolves to.
    audio_->setPlayObserver([&](const std::string& name) { played.push_back(name); });
    audio_->preloadEffect("0.ogg");
    audio_->playBackgroundMusic("main.wav", true);
    audio_->playEffect("0.ogg");
    audio_->playEffect("nothing.ogg");
    EXPECT_THAT(played, ElementsAre("main.wav", "0.ogg", "nothing.ogg"))
        << "preloading is not playing";
}

TEST_F(AudioEngineTest, ANullBackendMeansSilence) {
    audio_->setBackend(nullptr);
    // The fixture's recording backend has been replaced, so the one now installed is fetched from
    // the engine; a null result of the cast would mean it is of some other type.
    auto* silent = dynamic_cast<SilentBackend*>(audio_->getBackend());
    ASSERT_NE(silent, nullptr);
    EXPECT_NE(audio_->playEffect("0.ogg"), 0u);
    EXPECT_THAT(silent->played(), ElementsAre("0.ogg"));
}

}  // namespace

}  // namespace nestguard
