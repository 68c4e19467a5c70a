/*
 * Keeps one parsed copy of the level scripts and one of the balance tables, and hands lookups on
 * to them. Both are built on first use by levelScripts() and gameTables(), which call
 * forgetIfMoved() first so that tables from files no longer found are dropped. A reference got
 * from either is valid only until the tables are next dropped or replaced.
 */
#include "game/foundation/DataTables.h"

#include <array>
#include <utility>

#include "engine/base/ServiceSlot.h"
#include "engine/store/FileUtils.h"

namespace nestguard {

DataTables* DataTables::getInstance() {
    return &ng::ServiceSlot<DataTables>::current();
}

DataTables::DataTables() = default;
DataTables::~DataTables() = default;

namespace {

// The size has to match sourceFiles in the class, as the two arrays are compared and moved whole.
constexpr std::array<const char*, 4> kTableFiles = {"monster.xml", "equipment.xml", "discount.xml",
                                                    "equipDrops.xml"};

}  // namespace

// Compared in place first, as every lookup of a battle passes here. Where the root or the
// search paths have changed, the files they now find are compared: a folder put in front that
// holds no table (the English pictures') must not cost a second parse of the level scripts.
void DataTables::forgetIfMoved() {
    ng::FileUtils& files = *ng::FileUtils::getInstance();
    if (files.getAssetRoot() == sourceRoot && files.getSearchPaths() == sourcePaths) {
        return;
    }
    // Noted even if the files prove to be the same, so that the next call ends at the quick
    // comparison above.
    sourceRoot = files.getAssetRoot();
    sourcePaths = files.getSearchPaths();
    std::array<std::string, kTableFiles.size()> found;
    for (std::size_t i = 0; i < kTableFiles.size(); ++i) {
        found[i] = files.fullPathForFilename(kTableFiles[i]);
    }
    if (found == sourceFiles) {
        return;
    }
    // One differing path among the four drops both sets; each is read again at its next lookup.
    levelScriptsData.reset();
    gameTablesData.reset();
    sourceFiles = std::move(found);
}

LevelScripts& DataTables::levelScripts() {
    forgetIfMoved();
    if (!levelScriptsData) {
        levelScriptsData = std::make_unique<LevelScripts>();
        levelScriptsData->loadFile("monster.xml");
    }
    return *levelScriptsData;
}

// forgetIfMoved() has to run first: it records the current paths, and without that the next lookup
// could take them for new ones and drop the scripts just handed over. A null pointer makes the
// next lookup read the file.
void DataTables::useLevelScripts(std::unique_ptr<LevelScripts> scripts) {
    forgetIfMoved();
    levelScriptsData = std::move(scripts);
}

void DataTables::useGameTables(std::unique_ptr<GameTables> tables) {
    forgetIfMoved();
    gameTablesData = std::move(tables);
}

bool DataTables::isLevelScriptReadable() {
    return levelScripts().isReadable();
}

GameTables& DataTables::gameTables() {
    forgetIfMoved();
    if (!gameTablesData) {
        ng::FileUtils* files = ng::FileUtils::getInstance();
        gameTablesData = std::make_unique<GameTables>(files->getStringFromFile("equipment.xml"),
                                                      files->getStringFromFile("discount.xml"),
                                                      files->getStringFromFile("equipDrops.xml"));
    }
    return *gameTablesData;
}

std::queue<LevelMessage> DataTables::getLevelDic(int level) {
    return levelScripts().getLevelDic(level);
}

void DataTables::loadLevelMsg(const tinyxml2::XMLElement* element, LevelMessage& message) {
    levelScripts().loadLevelMsg(element, message);
}

void DataTables::loadActions(const tinyxml2::XMLElement* element, std::vector<EnemyActions>& path) {
    levelScripts().loadActions(element, path);
}

const tinyxml2::XMLElement* DataTables::findElementById(const tinyxml2::XMLDocument& doc, int id,
                                                        bool monster) {
    return LevelScripts::findElementById(doc, id, monster);
}

std::vector<LevelMessage> DataTables::getBosses() {
    return levelScripts().getBosses();
}

const tinyxml2::XMLDocument& DataTables::getMonsterDoc() {
    return levelScripts().getMonsterDoc();
}

WeaponMessage DataTables::getWeapon(int type, int level) {
    return gameTables().getWeapon(type, level);
}

std::vector<int> DataTables::getDiscountInfo(int id) {
    return gameTables().getDiscountInfo(id);
}

std::vector<int> DataTables::getEquipDrops(int level) {
    return gameTables().getEquipDrops(level);
}

// Twelve levels share a background: 1 to 12 give case 0, 13 gives 12 / 12 = 1, 60 gives 59 / 12 =
// 4 and 500 gives 499 / 12 = 41.
std::string DataTables::getGameSceneBgFileName(int level) {
    switch ((level - 1) / 12) {
        case 0:
            return "publish/beijing.png";
        case 1:
            return "bluff.png";
        case 2:
            return "glen.png";
        case 3:
            return "forest.png";
        case 4:
        case 41:  // the guided first battle, level 500
            return "moon.png";
        default:
            return "";
    }
}

}  // namespace nestguard
