/*
 * Runs the splash screen frame by frame and checks which screen takes over from it: the guided
 * first battle, the main scene or a level asked for at launch. Some tests put the scene up
 * directly, others start a GameApp, and both then read the running scene's first child, whose
 * dynamic type tells which screen is up. The launch tests also follow the music through the splash
 * and through a trip to the background.
 */
#include "game/shell/LoadingScene.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/MainScene.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

class LoadingSceneTest : public GameTest {
protected:
    // Gives null both without a running scene and for an empty one; a dynamic_cast of null is null
    // again, so callers need just one check.
    ng::Node* mainLayer() const {
        ng::Scene* running = ng::Director::getInstance()->getRunningScene();
        return running == nullptr || running->getChildren().empty() ? nullptr
                                                                    : running->getChildren()[0];
    }
};

// Fade-in 0.3 s, preloading, fade-out 0.5 s: the hand-over comes on the 49th frame.
constexpr int kSplashFrames = 49;

TEST_F(LoadingSceneTest, AFreshProfileGoesStraightIntoTheGuidedFirstBattle) {
    runScene(LoadingScene::createScene());
    ASSERT_NE(dynamic_cast<LoadingScene*>(mainLayer()), nullptr);
    runFrames(kSplashFrames);
    auto* battle = dynamic_cast<GameScene*>(mainLayer());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 500);
}

TEST_F(LoadingSceneTest, AProfileThatReachedTheMainSceneGoesThere) {
    PlayerProfile::getInstance()->setUserGameLevel(1);
    runScene(LoadingScene::createScene());
    // 47 frames, then 2 more: the check falls shortly before the hand-over on frame 49, the next
    // one right on it.
    runFrames(kSplashFrames - 2);
    EXPECT_NE(dynamic_cast<LoadingScene*>(mainLayer()), nullptr) << "still fading out";
    runFrames(2);
    EXPECT_NE(dynamic_cast<MainScene*>(mainLayer()), nullptr);
    auto scenes = events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "LoadingScene");
    EXPECT_EQ(scenes[1]["name"], "MainScene");
}

TEST_F(LoadingSceneTest, ALevelAskedForAtLaunchFollowsThePreloading) {
    // The profile's level differs from the requested one, so a battle at level 3 can come only
    // from the start options.
    PlayerProfile::getInstance()->setUserGameLevel(7);
    GameStart start;
    start.level = 3;
    GameApp app(start);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runFrames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(mainLayer()), nullptr) << "the splash comes first";
    runFrames(kSplashFrames);
    auto* battle = dynamic_cast<GameScene*>(mainLayer());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevel(), 3);
}

TEST_F(LoadingSceneTest, TheSplashPausesTheLoopingMusicStartedAtLaunch) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runFrames(1);
    EXPECT_EQ(audio().musicState(), ng::SilentBackend::MusicState::Paused);
    runFrames(kSplashFrames);
    EXPECT_TRUE(audio().musicLoops());
}

TEST_F(LoadingSceneTest, BackgroundStopsTheLoopAndForegroundResumesMusicAndEffects) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The splash pauses the music, so it is resumed here; otherwise the Paused check below would
    // prove nothing about entering the background.
    ng::AudioEngine::getInstance()->resumeBackgroundMusic();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(ng::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().musicState(), ng::SilentBackend::MusicState::Paused);
    EXPECT_TRUE(audio().effectsPaused());

    long frames = ng::Director::getInstance()->getFrameCount();
    runFrames(10);
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), frames) << "nothing runs";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(ng::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().musicState(), ng::SilentBackend::MusicState::Playing);
    EXPECT_FALSE(audio().effectsPaused());
}

}  // namespace

}  // namespace nestguard
