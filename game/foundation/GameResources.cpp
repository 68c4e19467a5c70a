#include "game/foundation/GameResources.h"

#include "engine/store/FileUtils.h"

GameResources* GameResources::getInstance() {
    static GameResources* instance = new GameResources();
    return instance;
}

GameResources::GameResources() = default;

// --- Level scripts and balance tables ---

LevelScripts& GameResources::levelScripts() {
    if (!levelScriptsData) {
        levelScriptsData = std::make_unique<LevelScripts>(
            ng::FileUtils::getInstance()->getStringFromFile("monster.xml"));
    }
    return *levelScriptsData;
}

GameTables& GameResources::gameTables() {
    if (!gameTablesData) {
        ng::FileUtils* files = ng::FileUtils::getInstance();
        gameTablesData = std::make_unique<GameTables>(files->getStringFromFile("equipment.xml"),
                                                      files->getStringFromFile("discount.xml"),
                                                      files->getStringFromFile("equipDrops.xml"));
    }
    return *gameTablesData;
}

std::queue<LevelMessage> GameResources::getLevelDic(int level) {
    return levelScripts().getLevelDic(level);
}

void GameResources::loadLevelMsg(const tinyxml2::XMLElement* element, LevelMessage& message) {
    levelScripts().loadLevelMsg(element, message);
}

void GameResources::loadActions(const tinyxml2::XMLElement* element,
                                std::vector<EnemyActions>& path) {
    levelScripts().loadActions(element, path);
}

const tinyxml2::XMLElement* GameResources::findElementById(const tinyxml2::XMLDocument& doc, int id,
                                                           bool monster) {
    return LevelScripts::findElementById(doc, id, monster);
}

std::vector<LevelMessage> GameResources::getBosses() {
    return levelScripts().getBosses();
}

const tinyxml2::XMLDocument& GameResources::getMonsterDoc() {
    return levelScripts().getMonsterDoc();
}

WeaponMessage GameResources::getWeapon(int type, int level) {
    return gameTables().getWeapon(type, level);
}

std::vector<int> GameResources::getDiscountInfo(int id) {
    return gameTables().getDiscountInfo(id);
}

std::vector<int> GameResources::getEquipDrops(int level) {
    return gameTables().getEquipDrops(level);
}

// --- Player profile ---

// --- Text, labels, sounds, backgrounds ---

// --- Host bridge ---
