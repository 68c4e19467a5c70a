#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "game/foundation/GameTables.h"
#include "game/foundation/LevelScripts.h"

// The game's gateway to its data tables, the player profile and a few shared services.
// A process-wide singleton, created on first use and never destroyed.
namespace ng {
class Label;
class Node;
class Ref;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

class GameResources {
public:
    // The rim of every floating message (see showLabel).
    static constexpr ng::Color4B kFloatingOutline{0, 0, 0, 255};
    static constexpr float kFloatingOutlineWidth = 3;
    // The widest a floating message stands before it pops up (design points); a longer one
    // wraps.
    static constexpr float kFloatingMessageWidth = 480;

    static GameResources* getInstance();

    // --- Level scripts and balance tables ---
    // Read from "monster.xml", "equipment.xml", "discount.xml" and "equipDrops.xml" through the
    // file utilities the first time one of these is called, so that the search paths can be
    // set after the singleton exists. A missing file gives empty results.
    //
    // Whether "monster.xml" could be read as level scripts: false when it is missing, empty,
    // cut short or not XML (logged once, as it is read). No battle can be played then.
    bool isLevelScriptReadable();
    // Level scripts and balance tables already read (the program's start checks them), used
    // from now on.
    void useLevelScripts(std::unique_ptr<LevelScripts> scripts);
    void useGameTables(std::unique_ptr<GameTables> tables);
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
    // Every accessor reads or writes the settings store at once; absent keys give the
    // defaults of a fresh installation. Balances and counters (gold, diamonds, horns, parts,
    // chests opened) read a stored negative as 0, and the `add` accessors stop at the int
    // limit instead of wrapping. A purchase of several keys holds an ng::SettingsStore::Batch
    // so that it reaches the file whole.
    int getUserGameLevel();
    void setUserGameLevel(int level);
    int getUserGold();
    void setUserGold(int gold);
    void addUserGold(int amount);
    int getUserDiamond();
    void setUserDiamond(int diamond);
    void addUserDiamond(int amount);
    int getCurWeapon();
    void setCurWeapon(int weapon);
    // 1 for the basic weapon; otherwise the stored level when owned, else 0.
    int getUserWeaponLevel(int weapon);
    // Marks the weapon owned and stores its level, at most 60.
    void setUserWeaponLevel(int weapon, int level);
    bool isSoundOn();

    // --- Payments ---
    // Pays `cost` gold. When the gold falls short, nothing is charged: the dialog offering to
    // cover the shortfall with diamonds (400 gold each, rounded up) is added to `host`, and
    // false tells the caller to do nothing more; `onCovered` is the purchase, run by the dialog
    // once the player accepts and the diamonds are taken. On true the caller makes the purchase
    // itself and `onCovered` never runs.
    bool costGold(ng::Node* host, int cost, std::function<void()> onCovered);
    // Pays `gold` gold and `diamond` diamonds together or nothing at all: false, charging
    // nothing, when the diamonds fall short. When only the gold falls short, the shortfall
    // dialog asks for the gold's shortfall in diamonds plus `diamond`, and false tells the
    // caller to do nothing more; `onCovered` runs once the player accepts and is charged.
    bool costGoldAndDiamond(ng::Node* host, int gold, int diamond, std::function<void()> onCovered);
    // Pays `cost` diamonds; false, charging nothing, when the balance is short, and then a
    // floating message over `host` (when given) says how many diamonds are missing.
    // A price below zero is refused, as are the payments above.
    bool costDiamond(ng::Node* host, int cost);
    static constexpr int kGoldPerDiamond = 400;
    // The name of the shortfall dialog on its host; while one is open no other is added.
    static constexpr const char* kShortfallDialogName = "shortfallDialog";
    static constexpr int kShortageFontSize = 30;
    // A floating red message (the game's GBK text `gbkFormat`, with `number` for its %d) over
    // `host`.
    void showMessage(ng::Node* host, const char* gbkFormat, int number);
    int getHornNumber(int id);
    void setHornNumber(int id, int count);
    void addHornNumber(int id, int count);
    bool isOnSale(int id);
    void setOnSale(int id, bool onSale);
    int getLastShopRefreshHour();
    void setLastShopRefreshHour(int hour);
    // True when `hour` falls in another period of the day than the last restock.
    bool canShopRefresh(int hour);
    int getDiscountType(int slot);
    void setDiscount(int slot, int code);
    std::string getDiscountPrice(int slot);
    void setDiscountPrice(int slot, bool gold, int amount);
    bool isFirstInDiscountShop();
    void notFirstInDiscountShop();
    bool isSoldOut(int slot);
    void setIsSoldOut(int slot, bool soldOut);
    bool isNeedLeadEquip();
    void setNeedLeadEquip(bool need);
    bool isNeedLead();
    void setNeedLead(bool need);
    bool isGotoShop(int level);
    void setGotoShop(int level);
    int getGoldChestNumber();
    void setGoldChestNumber(int count);
    int getDiamondChestNumber();
    void setDiamondChestNumber(int count);
    bool isLeaded(int level);
    void setLeaded(int level);
    bool isFirstKillEndlessBoss(int boss);
    void setFirstKillEndlessBoss(int boss, bool first);
    bool isFinishLastLevel();
    void setFinishLastLevel(bool finished);

    // --- Best results and the battle's speed ---
    // A value edited by hand out of its range is read clamped into it, with a log line.
    //
    // The marks of level 1..60's best win (3 no egg caught, 2 one, 1 more; "bestMarks%d"); 0
    // for a level not won yet. A level won before marks were kept reads 1 until it is won again.
    int getBestMarks(int level);
    // Keeps `marks` when they beat the stored best; true when they beat the best shown before.
    bool raiseBestMarks(int level, int marks);
    // The most bosses beaten in one endless run ("endlessRecord", 0..kMaxEndlessRecord).
    static constexpr int kMaxEndlessRecord = 99999;
    int getEndlessRecord();
    // Keeps `bosses` when they beat the record; true when they did.
    bool raiseEndlessRecord(int bosses);
    // The battle's speed the player chose: 1 or 2 ("battleSpeed", default 1).
    int getBattleSpeed();
    void setBattleSpeed(int speed);
    // Every battle of this run starts at `speed` (1 or 2) whatever the profile holds, as the
    // bots' runs do; none, the default: at the player's choice. Not stored.
    void setRunBattleSpeed(std::optional<int> speed) { runBattleSpeed = speed; }
    // The speed a battle starts at: the run's when set, else the player's.
    int getStartingBattleSpeed();

    // --- Weapon parts ---
    // Parts weapon type 1..4 needs: 20, 30, 60, 120 (0 for other types).
    int getWeaponTotalParts(int weapon);
    // The parts collected; an owned weapon reads as complete whatever is stored.
    int getWeaponParts(int weapon);
    // Stores the count; when it completes the first weapon's set (exactly its 20th part) and
    // `host` is given, shows the parts-complete notice over `host`.
    void setWeaponParts(int weapon, int parts, ng::Node* host);
    // A part the player cannot use any more (the weapon is owned or its set complete) is paid
    // in gold instead.
    static constexpr int kPartAsGold = 2000;
    // One more part of `weapon`, or kPartAsGold gold when it is of no use; true for the gold.
    // `host` as for setWeaponParts.
    bool addWeaponPartOrGold(int weapon, ng::Node* host);
    // The notice's button: once let go, the weapon shop opens on its guided combine and equip
    // steps.
    void gotoWeapon(ng::Ref* sender, ng::TouchEventType type);

    // --- Text, labels, sounds, backgrounds ---
    // The file of a sound effect: its name followed by ".ogg".
    std::string soundsfileshipei(const std::string& name);
    // A message (UTF-8) that pops up in the middle of the visible area, shifted by `offset`,
    // rises 200 points and fades; it removes itself 2.5 s later. It is drawn with a dark
    // outline of kFloatingOutlineWidth points.
    // The size a floating message of `text` takes (before it pops up).
    static ng::Size floatingMessageSize(const std::string& text, int fontSize);
    void showLabel(ng::Node* host, const std::string& text, ng::Color3B color, int fontSize,
                   ng::Vec2 offset);
    // The battle background of a level's chapter; empty for levels outside every chapter.
    std::string getGameSceneBgFileName(int level);

    // --- Screen flow ---
    // The level last started from the level selection, -1 when none (or after its back
    // button): the selection highlights it on the next visit, and the result dialog's "next"
    // raises it. Kept for the process only, never in the profile.
    int chosenLevel = -1;

    // --- Host bridge ---
    // Asked of the host application's "HostActivity" at every call.
    // The local date and time "YYYY-MM-DD HH:MM:SS"; "2014-11-27 20:56:30" without a host.
    std::string getLocalDate();
    // The device's id; empty without a host.
    std::string getDeviceId();
    void showAdvert();
    // Asks the host to close the game; nothing happens without such a host method.
    void exitGame();

private:
    static ng::Label* floatingLabel(const std::string& text, int fontSize);

    GameResources();
    void showShortOfDiamonds(ng::Node* host, int missing);

    // Level scripts and balance tables, built on first use.
    LevelScripts& levelScripts();
    GameTables& gameTables();
    std::unique_ptr<LevelScripts> levelScriptsData;
    std::unique_ptr<GameTables> gameTablesData;
    std::optional<int> runBattleSpeed;
};

}  // namespace nestguard
