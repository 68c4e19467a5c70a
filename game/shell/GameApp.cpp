/*
 * Starts the game and carries it through going to the background and back. findCoreDataProblem
 * parses the core tables, and only when all of them pass does it hand them to DataTables.
 * applicationDidFinishLaunching then sets up the display, language, battle speed and sound before
 * it shows the first screen, following the GameStart given to the constructor. The two remaining
 * hooks mirror each other, stopping and restarting the animation, the music and the effects.
 */
#include "game/shell/GameApp.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/DesignSize.h"
#include "engine/director/Director.h"
#include "engine/store/FileUtils.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

// The order matters: findCoreDataProblem passes the parsed documents to GameTables by index, so a
// new or moved entry must be matched there.
const char* const kBalanceTables[] = {"equipment.xml", "discount.xml", "equipDrops.xml"};

// Parses into the caller's document, so a table that passes needs no second reading. The checks go
// from path to bytes to XML to records, and the first failure ends them with its message.
std::optional<std::string> tableProblem(const std::string& name, tinyxml2::XMLDocument& document) {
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
    if (document.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size()) !=
        tinyxml2::XML_SUCCESS) {
        return path + " is not well-formed XML (" + document.ErrorStr() + ")";
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // A lone root element is well-formed XML and gets past the parser, so the lack of records
    // needs its own test.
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
    // The tables checked here are the ones the game plays, so that a start parses each once.
    auto scripts = std::make_unique<LevelScripts>();
    scripts->loadFile("monster.xml");
    if (auto problem = scripts->findProblem()) {
        return problem;
    }
    std::unique_ptr<tinyxml2::XMLDocument> tables[std::size(kBalanceTables)];
    for (std::size_t i = 0; i < std::size(kBalanceTables); ++i) {
        tables[i] = std::make_unique<tinyxml2::XMLDocument>();
        if (auto problem = tableProblem(kBalanceTables[i], *tables[i])) {
            return problem;
        }
    }
    // Reached only when every table has passed; after a failure above, DataTables keeps what it
    // had and the local pointers free whatever was parsed.
    DataTables* resources = DataTables::getInstance();
    resources->useLevelScripts(std::move(scripts));
    resources->useGameTables(std::make_unique<GameTables>(
        std::move(tables[0]), std::move(tables[1]), std::move(tables[2])));
    return std::nullopt;
}

GameApp::GameApp(GameStart start) : start(start) {}

bool GameApp::applicationDidFinishLaunching() {
    ng::Director* director = ng::Director::getInstance();
    director->setDisplayStats(false);
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);

    director->setAnimationInterval(1.0f / 60);
    // Set here as well as in findCoreDataProblem, so that the launch does not rely on that check
    // having run.
    ng::FileUtils::getInstance()->setSearchPaths(searchPaths());
    GameLanguage::forceForRun(start.language);
    GameLanguage::usePictures();

    PlayerProfile* resources = PlayerProfile::getInstance();
    resources->setRunBattleSpeed(start.battleSpeed);
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    // Preloads "0.ogg" to "4.ogg", one effect for each WeaponType value.
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        audio->preloadEffect(SoundFiles::getInstance()->soundsfileshipei(std::to_string(weapon)));
    }
    PlayerSettings::apply();
    audio->preloadBackgroundMusic("main.wav");
    audio->playBackgroundMusic("main.wav", true);

    ScreenNavigator& navigator = ScreenNavigator::current();
    // The gallery wins over a chosen level. When neither is asked for, showLoading gets an empty
    // level, which means the usual start.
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
    // Resumes both kinds of sound that applicationDidEnterBackground paused.
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

}  // namespace nestguard
