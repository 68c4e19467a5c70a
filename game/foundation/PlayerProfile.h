#pragma once

#include <optional>
#include <string>

namespace nestguard {

// The player's profile: typed accessors over the settings store (the shops' stock and the
// weapon parts are pieces of their own, ShopStock and WeaponParts). Every accessor reads or
// writes the store at once; absent keys give the defaults of a fresh installation. Balances
// and counters (gold, diamonds, horns, parts, chests opened) read a stored negative as 0, and
// the `add` accessors stop at the int limit instead of wrapping. A purchase of several keys
// holds an ng::SettingsStore::Batch so that it reaches the file whole.
class PlayerProfile {
public:
    // The current instance: the one the game's services own while they live.
    static PlayerProfile* getInstance();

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

    int getHornNumber(int id);
    void setHornNumber(int id, int count);
    void addHornNumber(int id, int count);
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

private:
    std::optional<int> runBattleSpeed;
};

}  // namespace nestguard
