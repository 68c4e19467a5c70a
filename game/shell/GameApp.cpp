#include "game/shell/GameApp.h"

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/DesignSize.h"
#include "engine/director/Director.h"
#include "engine/store/FileUtils.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

const char* const kCoreTables[] = {"monster.xml", "equipment.xml", "discount.xml",
                                   "equipDrops.xml"};

std::optional<std::string> tableProblem(const std::string& name) {
    ng::FileUtils* files = ng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        return "no " + name;
    }
    auto bytes = ng::FileUtils::readFile(path);
    if (!bytes) {
        return path + " cannot be read";
    }
    if (bytes->empty()) {
        return path + " is empty";
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size()) !=
        tinyxml2::XML_SUCCESS) {
        return path + " is not well-formed XML (" + document.ErrorStr() + ")";
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || root->FirstChildElement() == nullptr) {
        return path + " holds no records";
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& GameApp::searchPaths() {
    static const std::vector<std::string> paths = {"publish/",        "selectdlevel/", "fonts/",
                                                   "Enemy/",          "FightScene/",   "effect/",
                                                   "effect/thunder/", "ui/",           "0_2/"};
    return paths;
}

std::optional<std::string> GameApp::findCoreDataProblem() {
    ng::FileUtils::getInstance()->setSearchPaths(searchPaths());
    for (const char* table : kCoreTables) {
        if (auto problem = tableProblem(table)) {
            return problem;
        }
    }
    return std::nullopt;
}

GameApp::GameApp(GameStart start) : start(start) {}

bool GameApp::applicationDidFinishLaunching() {
    ng::Director* director = ng::Director::getInstance();
    director->setDisplayStats(false);
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);

    director->setAnimationInterval(1.0f / 60);
    ng::FileUtils::getInstance()->setSearchPaths(searchPaths());
    GameLanguage::forceForRun(start.language);
    GameLanguage::usePictures();

    PlayerProfile* resources = PlayerProfile::getInstance();
    resources->setRunBattleSpeed(start.battleSpeed);
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        audio->preloadEffect(SoundFiles::getInstance()->soundsfileshipei(std::to_string(weapon)));
    }
    PlayerSettings::apply();
    audio->preloadBackgroundMusic("main.wav");
    audio->playBackgroundMusic("main.wav", true);

    ScreenNavigator& navigator = ScreenNavigator::current();
    if (start.gallery) {
        navigator.showGallery();
    } else {
        navigator.showLoading(start.level);
    }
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
    // The player's switches hold in the audio engine: music switched off stays off.
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

}  // namespace nestguard
