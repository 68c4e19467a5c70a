/*
 * Keeps the player's progress, balances and flags in the settings store, going to the store on
 * each call and holding no copy; the one value kept in memory is the run's battle speed. Counters
 * are read through `ProfileKeys::heldAt` and raised through `addTo`, while best results and the
 * battle speed are read through `clampedInteger`. The best marks of a level draw on three stored
 * values: its own marks, the game level and the flag for the last level.
 */
#include "game/foundation/PlayerProfile.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/ProfileKeys.h"

namespace nestguard {

PlayerProfile* PlayerProfile::getInstance() {
    return &ng::ServiceSlot<PlayerProfile>::current();
}

namespace {

// Applied on reading as well as on writing, so a stored level of 75 counts as 60.
constexpr int kMaxWeaponLevel = 60;

constexpr int kMostHeld = std::numeric_limits<int>::max();

// `held` + `amount` within 0 .. the int limit: a credit stops at the limit instead of wrapping.
int clampedSum(int held, long long amount) {
    // The sum is made in long long so that it cannot overflow before it is clamped: 2147483600 +
    // 100 gives 2147483647, and 5 - 8 gives 0.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(held) + amount, 0, kMostHeld));
}

// Adds to the balance as the game reads it, so a stored -50 raised by 20 becomes 20, not -30. A
// debit larger than the balance leaves 0 and reports nothing; a caller that has to refuse it must
// compare the balance first.
void addTo(const std::string& key, long long amount) {
    ProfileKeys::store().setIntegerForKey(key, clampedSum(ProfileKeys::heldAt(key), amount));
}

}  // namespace

int PlayerProfile::getUserGameLevel() {
    return ProfileKeys::store().getIntegerForKey("gameLevel", 0);
}
void PlayerProfile::setUserGameLevel(int level) {
    ProfileKeys::store().setIntegerForKey("gameLevel", level);
}
int PlayerProfile::getUserGold() {
    return ProfileKeys::heldAt("gold");
}
void PlayerProfile::addUserGold(int amount) {
    addTo("gold", amount);
}
// Stored as given, unlike `addUserGold`: a negative amount stays in the store and is read back as
// 0.
void PlayerProfile::setUserGold(int gold) {
    ProfileKeys::store().setIntegerForKey("gold", gold);
}
int PlayerProfile::getUserDiamond() {
    return ProfileKeys::heldAt("diamond");
}
void PlayerProfile::addUserDiamond(int amount) {
    addTo("diamond", amount);
}
void PlayerProfile::setUserDiamond(int diamond) {
    ProfileKeys::store().setIntegerForKey("diamond", diamond);
}
int PlayerProfile::getCurWeapon() {
    return ProfileKeys::store().getIntegerForKey("curWeapon", 0);
}
void PlayerProfile::setCurWeapon(int weapon) {
    ProfileKeys::store().setIntegerForKey("curWeapon", weapon);
}

int PlayerProfile::getUserWeaponLevel(int weapon) {
    if (weapon == 0) {
        return 1;
    }
    // Ownership is a key of its own and is asked first: without "weapon3" set, a leftover
    // "weapon3_level" of 10 still reads 0.
    if (!ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("weapon", weapon), false)) {
        return 0;
    }
    return std::clamp(
        ProfileKeys::store().getIntegerForKey(ProfileKeys::numbered("weapon", weapon, "_level"), 0),
        0, kMaxWeaponLevel);
}

void PlayerProfile::setUserWeaponLevel(int weapon, int level) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("weapon", weapon), true);
    // Only the upper limit is applied here; a negative level is stored as it is and brought up to
    // 0 by the getter.
    ProfileKeys::store().setIntegerForKey(ProfileKeys::numbered("weapon", weapon, "_level"),
                                          std::min(level, kMaxWeaponLevel));
}

// Follows the effects switch alone; music has its own switch in PlayerSettings.
bool PlayerProfile::isSoundOn() {
    return PlayerSettings::isEffectsOn();
}

int PlayerProfile::getHornNumber(int id) {
    return ProfileKeys::heldAt(ProfileKeys::numbered("horn", id));
}
void PlayerProfile::addHornNumber(int id, int count) {
    addTo(ProfileKeys::numbered("horn", id), count);
}
void PlayerProfile::setHornNumber(int id, int count) {
    ProfileKeys::store().setIntegerForKey(ProfileKeys::numbered("horn", id), count);
}
bool PlayerProfile::isNeedLeadEquip() {
    return ProfileKeys::store().getBoolForKey("needLeadEquip", false);
}
void PlayerProfile::setNeedLeadEquip(bool need) {
    ProfileKeys::store().setBoolForKey("needLeadEquip", need);
}
bool PlayerProfile::isNeedLead() {
    return ProfileKeys::store().getBoolForKey("NeedLead", false);
}
void PlayerProfile::setNeedLead(bool need) {
    ProfileKeys::store().setBoolForKey("NeedLead", need);
}
bool PlayerProfile::isGotoShop(int level) {
    return ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("isgotoshop", level), false);
}
// Goes one way: it can only set the level's flag, not clear it. `setLeaded` works the same way.
void PlayerProfile::setGotoShop(int level) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("isgotoshop", level), true);
}

int PlayerProfile::getGoldChestNumber() {
    return ProfileKeys::heldAt("goldChestNumber");
}
void PlayerProfile::setGoldChestNumber(int count) {
    ProfileKeys::store().setIntegerForKey("goldChestNumber", count);
}
int PlayerProfile::getDiamondChestNumber() {
    return ProfileKeys::heldAt("diamondChestNumber");
}
void PlayerProfile::setDiamondChestNumber(int count) {
    ProfileKeys::store().setIntegerForKey("diamondChestNumber", count);
}

bool PlayerProfile::isLeaded(int level) {
    return ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("leaded", level), false);
}
void PlayerProfile::setLeaded(int level) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("leaded", level), true);
}
// The default is true, unlike the other flags here, so a boss with no key yet counts as a first
// kill until false is stored for it.
bool PlayerProfile::isFirstKillEndlessBoss(int boss) {
    return ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("isFirstKillEndlessBoss", boss),
                                              true);
}
void PlayerProfile::setFirstKillEndlessBoss(int boss, bool first) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("isFirstKillEndlessBoss", boss),
                                       first);
}
bool PlayerProfile::isFinishLastLevel() {
    return ProfileKeys::store().getBoolForKey("finishLastLevel", false);
}
void PlayerProfile::setFinishLastLevel(bool finished) {
    ProfileKeys::store().setBoolForKey("finishLastLevel", finished);
}

// --- Best results and the battle's speed ---

namespace {

constexpr int kMaxMarks = 3;
constexpr int kLastLevel = 60;
constexpr int kMaxSpeed = 2;

// The integer at `key` (`def` when absent), clamped into [low, high]; a value outside is
// logged, as it can only come from a hand-edited or damaged profile.
int clampedInteger(const std::string& key, int def, int low, int high) {
    // Only the returned value is corrected, not the store, so the log line comes back at each read
    // until something writes the key again. A "battleSpeed" of 5 is read as 2.
    int value = ProfileKeys::store().getIntegerForKey(key, def);
    int kept = std::clamp(value, low, high);
    if (kept != value) {
        ng::log("profile: \"%s\" holds %d, outside %d..%d; read as %d", key.c_str(), value, low,
                high, kept);
    }
    return kept;
}

// The marks as stored, without the 1 that `getBestMarks` gives to a level won without any;
// `raiseBestMarks` needs to tell the two apart.
int storedMarks(int level) {
    return clampedInteger(ProfileKeys::numbered("bestMarks", level), 0, 0, kMaxMarks);
}

}  // namespace

int PlayerProfile::getBestMarks(int level) {
    int marks = storedMarks(level);
    // Levels below the game level count as won; the last level can also count through its finish
    // flag. At game level 5 with no marks stored, level 4 reads 1 and level 5 reads 0.
    bool won = level < getUserGameLevel() || (level == kLastLevel && isFinishLastLevel());
    return marks == 0 && won ? 1 : marks;
}
bool PlayerProfile::raiseBestMarks(int level, int marks) {
    marks = std::clamp(marks, 0, kMaxMarks);
    // Compared before the write below, which would change the answer. It also depends on the game
    // level: if the caller has already raised that, a first win with 1 mark is measured against 1
    // and gives false.
    bool beaten = marks > getBestMarks(level);
    // Measured against the stored marks, not the shown ones, so an old win without marks that is
    // repeated with 1 mark stores the 1 although `beaten` is false.
    if (marks > storedMarks(level)) {
        ProfileKeys::store().setIntegerForKey(ProfileKeys::numbered("bestMarks", level), marks);
    }
    return beaten;
}
int PlayerProfile::getEndlessRecord() {
    return clampedInteger("endlessRecord", 0, 0, kMaxEndlessRecord);
}
bool PlayerProfile::raiseEndlessRecord(int bosses) {
    // Clamped before the comparison, so once the record stands at 99999 a run of 150000 only
    // equals it and gives false.
    bosses = std::clamp(bosses, 0, kMaxEndlessRecord);
    if (bosses <= getEndlessRecord()) {
        return false;
    }
    ProfileKeys::store().setIntegerForKey("endlessRecord", bosses);
    return true;
}
int PlayerProfile::getBattleSpeed() {
    return clampedInteger("battleSpeed", 1, 1, kMaxSpeed);
}
void PlayerProfile::setBattleSpeed(int speed) {
    ProfileKeys::store().setIntegerForKey("battleSpeed", std::clamp(speed, 1, kMaxSpeed));
}
int PlayerProfile::getStartingBattleSpeed() {
    // The run's speed is kept unchecked by its setter and brought into range here: 5 starts a
    // battle at 2. While it is set, the player's stored choice is neither read nor changed.
    return runBattleSpeed ? std::clamp(*runBattleSpeed, 1, kMaxSpeed) : getBattleSpeed();
}

}  // namespace nestguard
