#include "app/LevelMapApp.h"

#include <queue>
#include <string>
#include <utility>

#include "app/LevelMap.h"
#include "app/LevelMapScene.h"
#include "engine/base/DesignSize.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/store/FileUtils.h"
#include "game/battle/GameScene.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/LevelScriptChecker.h"
#include "game/shell/GameApp.h"

namespace nestguard {

namespace {

constexpr const char* kLevelScripts = "monster.xml";
constexpr int kEndlessLevel = 0;

// The spawns the map shows. The endless mode sends its bosses one at a time, the next after a
// kill, so their script times mean nothing there: each gets a stretch of the strip of its own.
std::queue<LevelMessage> spawnsOf(int level, DataTables& resources) {
    if (level != kEndlessLevel) {
        return resources.getLevelDic(level);
    }
    std::queue<LevelMessage> bosses;
    float time = 0;
    for (LevelMessage boss : resources.getBosses()) {
        boss.time = time;
        time += LevelMap::kStripSeconds;
        bosses.push(std::move(boss));
    }
    return bosses;
}

// The checker's warnings about `level` on `map`; its errors say the file is not fit to play
// and are for levelcheck to tell.
void addWarnings(LevelMap& map, int level) {
    ng::FileUtils* files = ng::FileUtils::getInstance();
    auto bytes = ng::FileUtils::readFile(files->fullPathForFilename(kLevelScripts));
    if (!bytes) {
        return;
    }
    std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (const LevelScriptChecker::Finding& finding : LevelScriptChecker().check(text)) {
        if (!finding.isError() && finding.level == level) {
            map.addWarning(finding.text, finding.kind == LevelScriptChecker::Kind::TimeOrder);
        }
    }
}

}  // namespace

bool LevelMapApp::applicationDidFinishLaunching() {
    ng::Director* director = ng::Director::getInstance();
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);
    ng::FileUtils::getInstance()->setSearchPaths(GameApp::searchPaths());
    DataTables* resources = DataTables::getInstance();
    if (!resources->isLevelScriptReadable()) {
        ng::log("level map: level %d cannot be drawn: the level script cannot be read", level);
        return false;
    }
    // The battle's own field: the whole design screen, the home holes above its middle.
    ng::Rect field{{0, 0}, ng::kDesignSize};
    ng::Vec2 home{field.getMidX(), field.getMidY() + GameScene::kHomeCentreRise};
    LevelMap map(level, spawnsOf(level, *resources), field, home);
    addWarnings(map, level);
    director->runWithScene(LevelMapScene::create(map, resources->getGameSceneBgFileName(level)));
    return true;
}

}  // namespace nestguard
