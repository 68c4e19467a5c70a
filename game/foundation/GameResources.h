#pragma once

#include <memory>
#include <queue>
#include <vector>

#include "game/foundation/GameTables.h"
#include "game/foundation/LevelScripts.h"

// The game's gateway to its data tables, the player profile and a few shared services.
// A process-wide singleton, created on first use and never destroyed.
class GameResources {
public:
    static GameResources* getInstance();

    // --- Level scripts and balance tables ---
    // Read from "monster.xml", "equipment.xml", "discount.xml" and "equipDrops.xml" through the
    // file utilities the first time one of these is called, so that the search paths can be
    // set after the singleton exists. A missing file gives empty results.
    std::queue<LevelMessage> getLevelDic(int level);
    void loadLevelMsg(const tinyxml2::XMLElement* element, LevelMessage& message);
    void loadActions(const tinyxml2::XMLElement* element, std::vector<EnemyActions>& path);
    const tinyxml2::XMLElement* findElementById(const tinyxml2::XMLDocument& doc, int id,
                                                bool monster);
    std::vector<LevelMessage> getBosses();
    const tinyxml2::XMLDocument& getMonsterDoc();
    WeaponMessage getWeapon(int type, int level);
    std::vector<int> getDiscountInfo(int id);
    std::vector<int> getEquipDrops(int level);

    // --- Player profile ---

    // --- Text, labels, sounds, backgrounds ---

    // --- Host bridge ---

private:
    GameResources();

    // Level scripts and balance tables, built on first use.
    LevelScripts& levelScripts();
    GameTables& gameTables();
    std::unique_ptr<LevelScripts> levelScriptsData;
    std::unique_ptr<GameTables> gameTablesData;
};
