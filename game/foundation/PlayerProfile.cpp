#include "game/foundation/PlayerProfile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/PartsNotice.h"

namespace nestguard {

PlayerProfile* PlayerProfile::getInstance() {
    return &ng::ServiceSlot<PlayerProfile>::current();
}

namespace {

constexpr int kMaxWeaponLevel = 60;

ng::SettingsStore& store() {
    return *ng::SettingsStore::getInstance();
}

constexpr int kMostHeld = std::numeric_limits<int>::max();

// A balance or counter as the game counts it: a hand-edited negative one holds nothing.
int heldAt(const std::string& key) {
    return std::max(0, store().getIntegerForKey(key, 0));
}

// `held` + `amount` within 0 .. the int limit: a credit stops at the limit instead of wrapping.
int clampedSum(int held, long long amount) {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(held) + amount, 0, kMostHeld));
}

void addTo(const std::string& key, long long amount) {
    store().setIntegerForKey(key, clampedSum(heldAt(key), amount));
}

// A key with its number: "weapon" + 3 + "_level" gives "weapon3_level".
std::string numberedKey(const char* prefix, int number, const char* suffix = "") {
    return prefix + std::to_string(number) + suffix;
}

// The restock periods of the discount shop: night and morning, late morning, afternoon,
// evening, late evening; -1 for an hour that is no hour of the day.
int shopPeriod(int hour) {
    if (hour < 0 || hour > 23) {
        return -1;
    }
    if (hour <= 8) {
        return 1;
    }
    if (hour <= 11) {
        return 2;
    }
    if (hour <= 17) {
        return 3;
    }
    if (hour <= 20) {
        return 4;
    }
    return 5;
}

}  // namespace

int PlayerProfile::getUserGameLevel() {
    return store().getIntegerForKey("gameLevel", 0);
}
void PlayerProfile::setUserGameLevel(int level) {
    store().setIntegerForKey("gameLevel", level);
}
int PlayerProfile::getUserGold() {
    return heldAt("gold");
}
void PlayerProfile::addUserGold(int amount) {
    addTo("gold", amount);
}
void PlayerProfile::setUserGold(int gold) {
    store().setIntegerForKey("gold", gold);
}
int PlayerProfile::getUserDiamond() {
    return heldAt("diamond");
}
void PlayerProfile::addUserDiamond(int amount) {
    addTo("diamond", amount);
}
void PlayerProfile::setUserDiamond(int diamond) {
    store().setIntegerForKey("diamond", diamond);
}
int PlayerProfile::getCurWeapon() {
    return store().getIntegerForKey("curWeapon", 0);
}
void PlayerProfile::setCurWeapon(int weapon) {
    store().setIntegerForKey("curWeapon", weapon);
}

int PlayerProfile::getUserWeaponLevel(int weapon) {
    if (weapon == 0) {
        return 1;
    }
    if (!store().getBoolForKey(numberedKey("weapon", weapon), false)) {
        return 0;
    }
    return std::clamp(store().getIntegerForKey(numberedKey("weapon", weapon, "_level"), 0), 0,
                      kMaxWeaponLevel);
}

void PlayerProfile::setUserWeaponLevel(int weapon, int level) {
    store().setBoolForKey(numberedKey("weapon", weapon), true);
    store().setIntegerForKey(numberedKey("weapon", weapon, "_level"),
                             std::min(level, kMaxWeaponLevel));
}

bool PlayerProfile::isSoundOn() {
    return true;
}

int PlayerProfile::getHornNumber(int id) {
    return heldAt(numberedKey("horn", id));
}
void PlayerProfile::addHornNumber(int id, int count) {
    addTo(numberedKey("horn", id), count);
}
void PlayerProfile::setHornNumber(int id, int count) {
    store().setIntegerForKey(numberedKey("horn", id), count);
}
bool PlayerProfile::isOnSale(int id) {
    return store().getBoolForKey(numberedKey("onSale", id), false);
}
void PlayerProfile::setOnSale(int id, bool onSale) {
    store().setBoolForKey(numberedKey("onSale", id), onSale);
}

int PlayerProfile::getLastShopRefreshHour() {
    return store().getIntegerForKey("lastShopRefreshHour", 0);
}
void PlayerProfile::setLastShopRefreshHour(int hour) {
    store().setIntegerForKey("lastShopRefreshHour", hour);
}
bool PlayerProfile::canShopRefresh(int hour) {
    return shopPeriod(hour) != shopPeriod(getLastShopRefreshHour());
}

int PlayerProfile::getDiscountType(int slot) {
    return store().getIntegerForKey(numberedKey("discount", slot), 0);
}
void PlayerProfile::setDiscount(int slot, int code) {
    store().setIntegerForKey(numberedKey("discount", slot), code);
}
std::string PlayerProfile::getDiscountPrice(int slot) {
    return store().getStringForKey(numberedKey("discountPrice", slot), "");
}
void PlayerProfile::setDiscountPrice(int slot, bool gold, int amount) {
    store().setStringForKey(numberedKey("discountPrice", slot),
                            std::to_string(gold ? 1 : 0) + " " + std::to_string(amount));
}
bool PlayerProfile::isFirstInDiscountShop() {
    return store().getBoolForKey("firstInDiscountShop", true);
}
void PlayerProfile::notFirstInDiscountShop() {
    store().setBoolForKey("firstInDiscountShop", false);
}
bool PlayerProfile::isSoldOut(int slot) {
    return store().getBoolForKey(numberedKey("isSoldOut", slot), false);
}
void PlayerProfile::setIsSoldOut(int slot, bool soldOut) {
    store().setBoolForKey(numberedKey("isSoldOut", slot), soldOut);
}

int PlayerProfile::getWeaponTotalParts(int weapon) {
    constexpr std::array<int, 5> kTotals = {0, 20, 30, 60, 120};
    bool known = weapon >= 1 && weapon < static_cast<int>(kTotals.size());
    return known ? kTotals[static_cast<std::size_t>(weapon)] : 0;
}
int PlayerProfile::getWeaponParts(int weapon) {
    if (getUserWeaponLevel(weapon) != 0) {
        return getWeaponTotalParts(weapon);
    }
    return heldAt(numberedKey("weaponParts", weapon));
}
bool PlayerProfile::addWeaponPartOrGold(int weapon, ng::Node* host) {
    int parts = getWeaponParts(weapon);
    if (getUserWeaponLevel(weapon) != 0 || parts >= getWeaponTotalParts(weapon)) {
        addUserGold(kPartAsGold);
        return true;
    }
    setWeaponParts(weapon, parts + 1, host);
    return false;
}

void PlayerProfile::setWeaponParts(int weapon, int parts, ng::Node* host) {
    store().setIntegerForKey(numberedKey("weaponParts", weapon), parts);
    if (host != nullptr && weapon == 1 && parts == getWeaponTotalParts(1)) {
        PartsNotice::show(host);
    }
}

bool PlayerProfile::isNeedLeadEquip() {
    return store().getBoolForKey("needLeadEquip", false);
}
void PlayerProfile::setNeedLeadEquip(bool need) {
    store().setBoolForKey("needLeadEquip", need);
}
bool PlayerProfile::isNeedLead() {
    return store().getBoolForKey("NeedLead", false);
}
void PlayerProfile::setNeedLead(bool need) {
    store().setBoolForKey("NeedLead", need);
}
bool PlayerProfile::isGotoShop(int level) {
    return store().getBoolForKey(numberedKey("isgotoshop", level), false);
}
void PlayerProfile::setGotoShop(int level) {
    store().setBoolForKey(numberedKey("isgotoshop", level), true);
}

int PlayerProfile::getGoldChestNumber() {
    return heldAt("goldChestNumber");
}
void PlayerProfile::setGoldChestNumber(int count) {
    store().setIntegerForKey("goldChestNumber", count);
}
int PlayerProfile::getDiamondChestNumber() {
    return heldAt("diamondChestNumber");
}
void PlayerProfile::setDiamondChestNumber(int count) {
    store().setIntegerForKey("diamondChestNumber", count);
}

bool PlayerProfile::isLeaded(int level) {
    return store().getBoolForKey(numberedKey("leaded", level), false);
}
void PlayerProfile::setLeaded(int level) {
    store().setBoolForKey(numberedKey("leaded", level), true);
}
bool PlayerProfile::isFirstKillEndlessBoss(int boss) {
    return store().getBoolForKey(numberedKey("isFirstKillEndlessBoss", boss), true);
}
void PlayerProfile::setFirstKillEndlessBoss(int boss, bool first) {
    store().setBoolForKey(numberedKey("isFirstKillEndlessBoss", boss), first);
}
bool PlayerProfile::isFinishLastLevel() {
    return store().getBoolForKey("finishLastLevel", false);
}
void PlayerProfile::setFinishLastLevel(bool finished) {
    store().setBoolForKey("finishLastLevel", finished);
}

// --- Best results and the battle's speed ---

namespace {

constexpr int kMaxMarks = 3;
constexpr int kLastLevel = 60;
constexpr int kMaxSpeed = 2;

// The integer at `key` (`def` when absent), clamped into [low, high]; a value outside is
// logged, as it can only come from a hand-edited or damaged profile.
int clampedInteger(const std::string& key, int def, int low, int high) {
    int value = store().getIntegerForKey(key, def);
    int kept = std::clamp(value, low, high);
    if (kept != value) {
        ng::log("profile: \"%s\" holds %d, outside %d..%d; read as %d", key.c_str(), value, low,
                high, kept);
    }
    return kept;
}

int storedMarks(int level) {
    return clampedInteger(numberedKey("bestMarks", level), 0, 0, kMaxMarks);
}

}  // namespace

int PlayerProfile::getBestMarks(int level) {
    int marks = storedMarks(level);
    bool won = level < getUserGameLevel() || (level == kLastLevel && isFinishLastLevel());
    return marks == 0 && won ? 1 : marks;
}
bool PlayerProfile::raiseBestMarks(int level, int marks) {
    marks = std::clamp(marks, 0, kMaxMarks);
    bool beaten = marks > getBestMarks(level);
    if (marks > storedMarks(level)) {
        store().setIntegerForKey(numberedKey("bestMarks", level), marks);
    }
    return beaten;
}
int PlayerProfile::getEndlessRecord() {
    return clampedInteger("endlessRecord", 0, 0, kMaxEndlessRecord);
}
bool PlayerProfile::raiseEndlessRecord(int bosses) {
    bosses = std::clamp(bosses, 0, kMaxEndlessRecord);
    if (bosses <= getEndlessRecord()) {
        return false;
    }
    store().setIntegerForKey("endlessRecord", bosses);
    return true;
}
int PlayerProfile::getBattleSpeed() {
    return clampedInteger("battleSpeed", 1, 1, kMaxSpeed);
}
void PlayerProfile::setBattleSpeed(int speed) {
    store().setIntegerForKey("battleSpeed", std::clamp(speed, 1, kMaxSpeed));
}
int PlayerProfile::getStartingBattleSpeed() {
    return runBattleSpeed ? std::clamp(*runBattleSpeed, 1, kMaxSpeed) : getBattleSpeed();
}

}  // namespace nestguard
