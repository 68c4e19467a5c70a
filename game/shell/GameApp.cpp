#include "game/shell/GameApp.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/DesignSize.h"
#include "engine/director/Director.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/store/FileUtils.h"
#include "game/battle/UnitGallery.h"
#include "game/foundation/GameResources.h"
#include "game/shell/LoadingScene.h"

namespace {

// Where the assets the game names are looked for, in this order.
const std::vector<std::string> kSearchPaths = {"publish/",        "selectdlevel/", "fonts/",
                                               "Enemy/",          "FightScene/",   "effect/",
                                               "effect/thunder/", "ui/",           "0_2/"};

constexpr int kWeaponKinds = 5;

}  // namespace

const std::vector<std::string>& GameApp::searchPaths() {
    static const std::vector<std::string> paths = {"publish/",        "selectdlevel/", "fonts/",
                                                   "Enemy/",          "FightScene/",   "effect/",
                                                   "effect/thunder/", "ui/",           "0_2/"};
    return paths;
}

bool GameApp::applicationDidFinishLaunching() {
    ng::Director* director = ng::Director::getInstance();
    director->setDisplayStats(false);
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);

    director->setAnimationInterval(1.0f / 60);
    ng::FileUtils::getInstance()->setSearchPaths(searchPaths());

    GameResources* resources = GameResources::getInstance();
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    for (int weapon = 0; weapon < kWeaponKinds; ++weapon) {
        audio->preloadEffect(resources->soundsfileshipei(std::to_string(weapon)));
    }
    audio->preloadBackgroundMusic("main.wav");
    audio->playBackgroundMusic("main.wav", true);

    bool gallery = ng::LaunchOptions::getInstance().gallery;
    director->runWithScene(gallery ? UnitGallery::createScene() : LoadingScene::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    ng::Director::getInstance()->stopAnimation();
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    ng::Director::getInstance()->startAnimation();
    if (GameResources::getInstance()->isSoundOn()) {
        ng::AudioEngine* audio = ng::AudioEngine::getInstance();
        audio->resumeBackgroundMusic();
        audio->resumeAllEffects();
    }
}
