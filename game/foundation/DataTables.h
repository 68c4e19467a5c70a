#pragma once

#include <array>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "game/foundation/GameTables.h"
#include "game/foundation/LevelScripts.h"

namespace nestguard {

// The level scripts and balance tables of the current asset folder. Read from "monster.xml",
// "equipment.xml", "discount.xml" and "equipDrops.xml" through the file utilities when first
// asked for, and read again when the asset root or its search paths now find other files, so
// that a run or a test that moves to other assets is never served the first folder's tables.
// A missing file gives empty results.
class DataTables {
public:
    // The current instance: the one the game's services own while they live.
    static DataTables* getInstance();

    DataTables();
    ~DataTables();

    // Whether "monster.xml" could be read as level scripts: false when it is missing, empty,
    // cut short or not XML (logged once, as it is read). No battle can be played then.
    bool isLevelScriptReadable();
    // Level scripts and balance tables already read from the current assets (the program's
    // start checks them), used from now on instead of reading them again.
    void useLevelScripts(std::unique_ptr<LevelScripts> scripts);
    void useGameTables(std::unique_ptr<GameTables> tables);
    std::queue<LevelMessage> getLevelDic(int level);
    void loadLevelMsg(const tinyxml2::XMLElement* element, LevelMessage& message);
    void loadActions(const tinyxml2::XMLElement* element, std::vector<EnemyActions>& path);
    static const tinyxml2::XMLElement* findElementById(const tinyxml2::XMLDocument& doc, int id,
                                                       bool monster);
    std::vector<LevelMessage> getBosses();
    const tinyxml2::XMLDocument& getMonsterDoc();
    WeaponMessage getWeapon(int type, int level);
    std::vector<int> getDiscountInfo(int id);
    std::vector<int> getEquipDrops(int level);
    // The battle background of a level's chapter; empty for levels outside every chapter.
    static std::string getGameSceneBgFileName(int level);

private:
    // Drops the tables held when they were read from other assets than the current ones.
    void forgetIfMoved();
    LevelScripts& levelScripts();
    GameTables& gameTables();

    // Where the tables held were read from: the root and search paths, and the files they
    // found there (empty: none found).
    std::string sourceRoot;
    std::vector<std::string> sourcePaths;
    std::array<std::string, 4> sourceFiles;
    std::unique_ptr<LevelScripts> levelScriptsData;
    std::unique_ptr<GameTables> gameTablesData;
};

}  // namespace nestguard
