#include "game/shell/GameApp.h"

#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/DesignSize.h"
#include "engine/director/Director.h"
#include "engine/store/FileUtils.h"
#include "game/battle/UnitGallery.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/WeaponType.h"
#include "game/shell/LoadingScene.h"

namespace nestguard {

namespace {

const char* const kBalanceTables[] = {"equipment.xml", "discount.xml", "equipDrops.xml"};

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
    // The level scripts are the largest table: the ones checked here are the ones the game
    // plays, so that a start parses them once.
    auto scripts = std::make_unique<LevelScripts>();
    scripts->loadFile("monster.xml");
    if (auto problem = scripts->findProblem()) {
        return problem;
    }
    for (const char* table : kBalanceTables) {
        if (auto problem = tableProblem(table)) {
            return problem;
        }
    }
    GameResources::getInstance()->useLevelScripts(std::move(scripts));
    return std::nullopt;
}

GameApp::GameApp(GameStart start) : start(start) {}

bool GameApp::applicationDidFinishLaunching() {
    ng::Director* director = ng::Director::getInstance();
    director->setDisplayStats(false);
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);

    director->setAnimationInterval(1.0f / 60);
    ng::FileUtils::getInstance()->setSearchPaths(searchPaths());

    GameResources* resources = GameResources::getInstance();
    resources->setRunBattleSpeed(start.battleSpeed);
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        audio->preloadEffect(resources->soundsfileshipei(std::to_string(weapon)));
    }
    audio->preloadBackgroundMusic("main.wav");
    audio->playBackgroundMusic("main.wav", true);

    director->runWithScene(start.gallery ? UnitGallery::createScene()
                                         : LoadingScene::createScene(start.level));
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

}  // namespace nestguard
