/*
 * Serves level scripts, balance tables, the player's profile, payments, floating messages and
 * calls to the host through one shared object. Profile values go straight to and from the settings
 * store under string keys, with no copy held here; balances and counters are read through
 * heldAt(), which turns a negative into 0. Scripts and tables are read on first use and held until
 * replaced. Prices in gold go through costGoldAndDiamond(), which charges the whole price or
 * nothing and opens a dialog when only gold is short.
 */
#include "game/foundation/GameResources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/C_font.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/PartsNotice.h"
#include "game/shops/ShopScene.h"
#include "game/shops/SureDialog.h"

namespace nestguard {

// Made at the first call and never deleted, so that it can still be used while static objects are
// destroyed at exit.
GameResources* GameResources::getInstance() {
    static GameResources* instance = new GameResources();
    return instance;
}

GameResources::GameResources() = default;

// --- Level scripts and balance tables ---

LevelScripts& GameResources::levelScripts() {
    // The object is kept whatever loadFile() finds, so a missing file is not tried again at every
    // lookup; isLevelScriptReadable() tells how the reading went.
    if (!levelScriptsData) {
        levelScriptsData = std::make_unique<LevelScripts>();
        levelScriptsData->loadFile("monster.xml");
    }
    return *levelScriptsData;
}

// Takes ownership and destroys the scripts held before, so a reference got from levelScripts()
// earlier must not be used afterwards. A null pointer makes the next lookup read "monster.xml"
// again.
void GameResources::useLevelScripts(std::unique_ptr<LevelScripts> scripts) {
    levelScriptsData = std::move(scripts);
}

void GameResources::useGameTables(std::unique_ptr<GameTables> tables) {
    gameTablesData = std::move(tables);
}

bool GameResources::isLevelScriptReadable() {
    return levelScripts().isReadable();
}

// The three files are read together at the first lookup of any table; later lookups use the parsed
// copy.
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

namespace {

// Applied both ways: setUserWeaponLevel() stores no more than this and getUserWeaponLevel() reads
// no more.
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
    // Summed as long long, since int would overflow before it could be clamped: 2147483600 + 100
    // stops at 2147483647, and 30 - 50 gives 0.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(held) + amount, 0, kMostHeld));
}

// Starts from heldAt(), so a stored -40 counts as 0 and a credit of 10 leaves 10, not -30.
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
    // Each test is reached only when the earlier ones failed, so upper bounds are enough: 8 gives
    // 1, 9 gives 2, 12 gives 3, 18 gives 4 and 21 gives 5.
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

// Returned as stored, without the floor at 0 that the balances have. getBestMarks() counts each
// level below this number as won.
int GameResources::getUserGameLevel() {
    return store().getIntegerForKey("gameLevel", 0);
}
void GameResources::setUserGameLevel(int level) {
    store().setIntegerForKey("gameLevel", level);
}
int GameResources::getUserGold() {
    return heldAt("gold");
}
// A negative amount takes gold away without any check of the balance and stops at 0; purchases go
// through costGold() instead, which refuses when the gold is short.
void GameResources::addUserGold(int amount) {
    addTo("gold", amount);
}
// Stored as given; a negative number becomes 0 only when getUserGold() reads it.
void GameResources::setUserGold(int gold) {
    store().setIntegerForKey("gold", gold);
}
int GameResources::getUserDiamond() {
    return heldAt("diamond");
}
void GameResources::addUserDiamond(int amount) {
    addTo("diamond", amount);
}
void GameResources::setUserDiamond(int diamond) {
    store().setIntegerForKey("diamond", diamond);
}
// True means that the price has been paid here, and `onCovered` is then not called. False means
// that nothing has been charged so far, though a dialog that holds `onCovered` may now be open.
bool GameResources::costGold(ng::Node* host, int cost, std::function<void()> onCovered) {
    return costGoldAndDiamond(host, cost, 0, std::move(onCovered));
}
// Nothing is charged until the whole price is sure to be paid: both balances suffice, or the
// player agrees in the dialog to a diamond amount that includes the diamond part of the price.
bool GameResources::costGoldAndDiamond(ng::Node* host, int gold, int diamond,
                                       std::function<void()> onCovered) {
    // Without this test a negative price would count as covered and the call would return true.
    if (gold < 0 || diamond < 0) {
        ng::log("costGold: a price below zero (%d gold, %d diamonds) is no price; nothing charged",
                gold, diamond);
        return false;
    }
    // Diamonds are checked before gold, because the dialog can stand in for missing gold only.
    // With 3 held and a price of 5, the message names the missing 2.
    if (getUserDiamond() < diamond) {
        showShortOfDiamonds(host, diamond - getUserDiamond());
        return false;
    }
    int held = getUserGold();
    if (held >= gold) {
        // Lives until the return below, so both balance writes fall within it.
        ng::SettingsStore::Batch payment;
        // A part of the price that is zero leaves its balance unwritten.
        if (diamond > 0) {
            // Cannot fail here: the diamond balance was checked above and has not changed since,
            // so the result is not looked at.
            costDiamond(host, diamond);
        }
        if (gold > 0) {
            setUserGold(held - gold);
        }
        return true;
    }
    // Both numbers are 0 or more and `held` is the smaller, so the difference is above 0 and
    // cannot overflow.
    int shortfall = gold - held;
    // Rounds up without adding to the shortfall first, which could overflow. If kGoldPerDiamond
    // were 100, a shortfall of 250 would give 2 + 1 = 3 diamonds and one of 200 exactly 2.
    int diamonds = shortfall / kGoldPerDiamond + (shortfall % kGoldPerDiamond != 0 ? 1 : 0);
    if (host == nullptr) {
        ng::log("costGold: gold short by %d but no screen to ask on; nothing charged", shortfall);
        return false;
    }
    // A second finger on the same button asks nothing more: one dialog, one purchase.
    if (host->getChildByName(kShortfallDialogName) != nullptr) {
        return false;
    }
    // The dialog gets one sum: the diamond part of the price plus the diamonds that stand in for
    // the missing gold, held at the int limit. Nothing is charged here, and false is returned
    // whether or not the dialog could be made.
    if (SureDialog* dialog = SureDialog::create(clampedSum(diamonds, diamond),
                                                SureType::GoldNotEnough, std::move(onCovered))) {
        // The check above finds the open dialog by this name; without it a second touch would
        // stack another one.
        dialog->setName(kShortfallDialogName);
        host->addChild(dialog);
    }
    return false;
}
// A null `host` is allowed: a shortfall then gives false with no message. A cost of 0 succeeds and
// writes the balance back unchanged, which is why costGoldAndDiamond() skips the call for a zero
// part.
bool GameResources::costDiamond(ng::Node* host, int cost) {
    if (cost < 0) {
        ng::log("costDiamond: a price below zero (%d) is no price; nothing charged", cost);
        return false;
    }
    int diamond = getUserDiamond();
    if (diamond < cost) {
        showShortOfDiamonds(host, cost - diamond);
        return false;
    }
    setUserDiamond(diamond - cost);
    return true;
}
void GameResources::showShortOfDiamonds(ng::Node* host, int missing) {
    if (host == nullptr) {
        return;
    }
    showMessage(host, GbkMessages::kShortOfDiamonds, missing);
}
void GameResources::showMessage(ng::Node* host, const char* gbkFormat, int number) {
    char gbk[256];
    // The number goes in while the text is still GBK, as the format is, and the result is
    // converted afterwards for the label. `gbkFormat` may ask for one int at most. The buffer
    // holds 255 bytes and the closing zero; a longer text is cut.
    std::snprintf(gbk, sizeof gbk, gbkFormat, number);
    std::string text = gbk;
    C_font::gbktoutf(text);
    showLabel(host, text, ng::Color3B::kRed, kShortageFontSize, {0, 0});
}
int GameResources::getCurWeapon() {
    return store().getIntegerForKey("curWeapon", 0);
}
void GameResources::setCurWeapon(int weapon) {
    store().setIntegerForKey("curWeapon", weapon);
}

// Weapon 0 is owned at level 1 whatever the profile holds. The others use two keys: "weapon3"
// tells whether weapon 3 is owned and "weapon3_level" holds its level. Callers take 0 as not
// owned, and an owned weapon whose level is absent also reads as 0.
int GameResources::getUserWeaponLevel(int weapon) {
    if (weapon == 0) {
        return 1;
    }
    if (!store().getBoolForKey(numberedKey("weapon", weapon), false)) {
        return 0;
    }
    return std::clamp(store().getIntegerForKey(numberedKey("weapon", weapon, "_level"), 0), 0,
                      kMaxWeaponLevel);
}

// Marks the weapon as owned too, since getUserWeaponLevel() ignores the level without that flag.
// The level is limited only from above here; a negative one is raised to 0 on reading.
void GameResources::setUserWeaponLevel(int weapon, int level) {
    store().setBoolForKey(numberedKey("weapon", weapon), true);
    store().setIntegerForKey(numberedKey("weapon", weapon, "_level"),
                             std::min(level, kMaxWeaponLevel));
}

bool GameResources::isSoundOn() {
    return true;
}

int GameResources::getHornNumber(int id) {
    return heldAt(numberedKey("horn", id));
}
// A negative count uses horns up and stops at 0.
void GameResources::addHornNumber(int id, int count) {
    addTo(numberedKey("horn", id), count);
}
void GameResources::setHornNumber(int id, int count) {
    store().setIntegerForKey(numberedKey("horn", id), count);
}
bool GameResources::isOnSale(int id) {
    return store().getBoolForKey(numberedKey("onSale", id), false);
}
void GameResources::setOnSale(int id, bool onSale) {
    store().setBoolForKey(numberedKey("onSale", id), onSale);
}

int GameResources::getLastShopRefreshHour() {
    return store().getIntegerForKey("lastShopRefreshHour", 0);
}
void GameResources::setLastShopRefreshHour(int hour) {
    store().setIntegerForKey("lastShopRefreshHour", hour);
}
// Compares periods rather than hours: after a refresh at 9, hour 11 gives false and hour 12 gives
// true. With no refresh stored the last hour reads as 0, which is period 1. An hour outside 0 to
// 23 gives -1 and so differs from every real period.
bool GameResources::canShopRefresh(int hour) {
    return shopPeriod(hour) != shopPeriod(getLastShopRefreshHour());
}

int GameResources::getDiscountType(int slot) {
    return store().getIntegerForKey(numberedKey("discount", slot), 0);
}
void GameResources::setDiscount(int slot, int code) {
    store().setIntegerForKey(numberedKey("discount", slot), code);
}
// Empty for a slot that has never had a price, so a caller must be ready for text without numbers.
std::string GameResources::getDiscountPrice(int slot) {
    return store().getStringForKey(numberedKey("discountPrice", slot), "");
}
// Both parts go into one string, the currency first: 500 in gold is stored as "1 500", and a price
// not in gold starts with 0.
void GameResources::setDiscountPrice(int slot, bool gold, int amount) {
    store().setStringForKey(numberedKey("discountPrice", slot),
                            std::to_string(gold ? 1 : 0) + " " + std::to_string(amount));
}
bool GameResources::isFirstInDiscountShop() {
    return store().getBoolForKey("firstInDiscountShop", true);
}
void GameResources::notFirstInDiscountShop() {
    store().setBoolForKey("firstInDiscountShop", false);
}
bool GameResources::isSoldOut(int slot) {
    return store().getBoolForKey(numberedKey("isSoldOut", slot), false);
}
void GameResources::setIsSoldOut(int slot, bool soldOut) {
    store().setBoolForKey(numberedKey("isSoldOut", slot), soldOut);
}

// The leading 0 fills the place of weapon 0, so that a weapon's number is its index: weapon 2
// gives 30. The range is tested before the cast, as a negative number would turn into a huge
// index. Unknown weapons give 0.
int GameResources::getWeaponTotalParts(int weapon) {
    constexpr std::array<int, 5> kTotals = {0, 20, 30, 60, 120};
    bool known = weapon >= 1 && weapon < static_cast<int>(kTotals.size());
    return known ? kTotals[static_cast<std::size_t>(weapon)] : 0;
}
// An owned weapon reports its full total, whatever count is stored for it.
int GameResources::getWeaponParts(int weapon) {
    if (getUserWeaponLevel(weapon) != 0) {
        return getWeaponTotalParts(weapon);
    }
    return heldAt(numberedKey("weaponParts", weapon));
}
// Returns true when the part was turned into gold and false when it was counted. With 19 of 20
// parts for weapon 1, this call stores 20 and gives false; the next one pays kPartAsGold. A weapon
// whose total is 0 has nothing to collect, so it pays gold from the first part.
bool GameResources::addWeaponPartOrGold(int weapon, ng::Node* host) {
    int parts = getWeaponParts(weapon);
    if (getUserWeaponLevel(weapon) != 0 || parts >= getWeaponTotalParts(weapon)) {
        addUserGold(kPartAsGold);
        return true;
    }
    setWeaponParts(weapon, parts + 1, host);
    return false;
}

void GameResources::setWeaponParts(int weapon, int parts, ng::Node* host) {
    store().setIntegerForKey(numberedKey("weaponParts", weapon), parts);
    // Tested for equality, so the notice comes with the write that reaches the total exactly, 20
    // for weapon 1, and not with counts beyond it. A null `host` stores the count silently.
    if (host != nullptr && weapon == 1 && parts == getWeaponTotalParts(1)) {
        PartsNotice::show(host);
    }
}
void GameResources::gotoWeapon(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [this] {
        // Both flags are stored before the shop scene is created, so that they are already set
        // while it is being built.
        setNeedLead(true);
        setNeedLeadEquip(true);
        ng::Director::getInstance()->replaceScene(ShopScene::createScene());
    });
}

bool GameResources::isNeedLeadEquip() {
    return store().getBoolForKey("needLeadEquip", false);
}
void GameResources::setNeedLeadEquip(bool need) {
    store().setBoolForKey("needLeadEquip", need);
}
bool GameResources::isNeedLead() {
    // The capital N is part of the stored key; spelled like the other keys it would miss the value
    // in existing profiles.
    return store().getBoolForKey("NeedLead", false);
}
void GameResources::setNeedLead(bool need) {
    store().setBoolForKey("NeedLead", need);
}
bool GameResources::isGotoShop(int level) {
    return store().getBoolForKey(numberedKey("isgotoshop", level), false);
}
void GameResources::setGotoShop(int level) {
    store().setBoolForKey(numberedKey("isgotoshop", level), true);
}

int GameResources::getGoldChestNumber() {
    return heldAt("goldChestNumber");
}
void GameResources::setGoldChestNumber(int count) {
    store().setIntegerForKey("goldChestNumber", count);
}
int GameResources::getDiamondChestNumber() {
    return heldAt("diamondChestNumber");
}
void GameResources::setDiamondChestNumber(int count) {
    store().setIntegerForKey("diamondChestNumber", count);
}

bool GameResources::isLeaded(int level) {
    return store().getBoolForKey(numberedKey("leaded", level), false);
}
void GameResources::setLeaded(int level) {
    store().setBoolForKey(numberedKey("leaded", level), true);
}
// An absent key reads as true, so each boss counts as not yet killed until
// setFirstKillEndlessBoss() stores false.
bool GameResources::isFirstKillEndlessBoss(int boss) {
    return store().getBoolForKey(numberedKey("isFirstKillEndlessBoss", boss), true);
}
void GameResources::setFirstKillEndlessBoss(int boss, bool first) {
    store().setBoolForKey(numberedKey("isFirstKillEndlessBoss", boss), first);
}
bool GameResources::isFinishLastLevel() {
    return store().getBoolForKey("finishLastLevel", false);
}
void GameResources::setFinishLastLevel(bool finished) {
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
    // Only the returned value is put right. The profile keeps the odd number until something
    // writes the key, so each read logs it again.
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

int GameResources::getBestMarks(int level) {
    int marks = storedMarks(level);
    // A level that was won but has no marks stored shows 1. With a game level of 5 and nothing
    // stored, level 4 gives 1 and level 5 gives 0. The last level cannot rely on a higher game
    // level, so it has a flag of its own.
    bool won = level < getUserGameLevel() || (level == kLastLevel && isFinishLastLevel());
    return marks == 0 && won ? 1 : marks;
}
bool GameResources::raiseBestMarks(int level, int marks) {
    marks = std::clamp(marks, 0, kMaxMarks);
    // Worked out before the write below, which would change what getBestMarks() returns. The two
    // comparisons differ on purpose of the shown mark: on a won level with none stored, 1 is saved
    // but is not reported as beaten, since 1 was already showing.
    bool beaten = marks > getBestMarks(level);
    if (marks > storedMarks(level)) {
        store().setIntegerForKey(numberedKey("bestMarks", level), marks);
    }
    return beaten;
}
int GameResources::getEndlessRecord() {
    return clampedInteger("endlessRecord", 0, 0, kMaxEndlessRecord);
}
// Matching the record does not raise it. The number is clamped before the comparison, so once the
// record stands at kMaxEndlessRecord nothing beats it.
bool GameResources::raiseEndlessRecord(int bosses) {
    bosses = std::clamp(bosses, 0, kMaxEndlessRecord);
    if (bosses <= getEndlessRecord()) {
        return false;
    }
    store().setIntegerForKey("endlessRecord", bosses);
    return true;
}
int GameResources::getBattleSpeed() {
    return clampedInteger("battleSpeed", 1, 1, kMaxSpeed);
}
void GameResources::setBattleSpeed(int speed) {
    store().setIntegerForKey("battleSpeed", std::clamp(speed, 1, kMaxSpeed));
}
// A speed set for this run goes before the stored one and is not written to the profile here. It
// is clamped without a log entry: 5 starts the battle at 2.
int GameResources::getStartingBattleSpeed() {
    return runBattleSpeed ? std::clamp(*runBattleSpeed, 1, kMaxSpeed) : getBattleSpeed();
}

// --- Text, labels, sounds, backgrounds ---

std::string GameResources::soundsfileshipei(const std::string& name) {
    // The ending is added unconditionally, so the name must come without one: "click" gives
    // "click.ogg".
    return name + ".ogg";
}

// A long message wraps rather than running across the screen.
ng::Label* GameResources::floatingLabel(const std::string& text, int fontSize) {
    using namespace ng;
    Label* label =
        Label::createWithSystemFont(text, kGameFont, static_cast<float>(fontSize), Size{0, 0},
                                    TextHAlignment::Center, TextVAlignment::Top);
    // The label was made without a fixed width, so this is the width of the unwrapped text;
    // shorter messages keep their natural size.
    if (label->getContentSize().width > kFloatingMessageWidth) {
        label->setDimensions({kFloatingMessageWidth, 0});
    }
    return label;
}

// Makes a whole label just to measure it. Wrapping is included, as floatingLabel() has done it,
// but the enlargement of the pop in showLabel() is not.
ng::Size GameResources::floatingMessageSize(const std::string& text, int fontSize) {
    return floatingLabel(text, fontSize)->getContentSize();
}

// `host` must not be null. The label becomes its child and is taken off again by the last action
// of the sequence, so callers have nothing to clean up.
void GameResources::showLabel(ng::Node* host, const std::string& text, ng::Color3B color,
                              int fontSize, ng::Vec2 offset) {
    using namespace ng;
    Label* label = floatingLabel(text, fontSize);
    label->setColor(color);
    // A floating message goes over whatever the screen shows, red chests and purple awnings
    // included: the dark rim keeps any of its colours readable.
    label->enableOutline(kFloatingOutline, kFloatingOutlineWidth);
    Size visible = Director::getInstance()->getVisibleSize();
    label->setPosition(Vec2{visible.width / 2, visible.height / 2} + offset);
    host->addChild(label, 100000);
    // Grows to one and a half times its size in 0.1 s and then holds it for 0.9 s, as scaling by
    // 1.0 changes nothing. The pop thus ends together with the 1 s rise, and the fade starts after
    // both.
    auto* pop = Sequence::create({ScaleBy::create(0.1f, 1.5f), ScaleBy::create(0.9f, 1.0f)});
    auto* rise = Spawn::create({MoveBy::create(1.0f, Vec2{0, 100}), pop});
    auto* fade = Spawn::create({MoveBy::create(0.5f, Vec2{0, 100}), FadeOut::create(1.5f)});
    label->runAction(Sequence::create({rise, fade, RemoveSelf::create()}));
    EventLog::getInstance().emit("label", {{"text", text}});
}

std::string GameResources::getGameSceneBgFileName(int level) {
    // Chapters are twelve levels long, and subtracting 1 keeps the twelfth in its own chapter: 12
    // gives 11 / 12 = 0, 48 gives 47 / 12 = 3 and 49 gives 4. Level 61 gives 5, which has no
    // background.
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

// --- Host bridge ---

namespace {

constexpr const char* kHostClass = "HostActivity";
// The JNI signature of a method that takes nothing and returns a String; it has to agree with the
// host's method for the call to find it.
constexpr const char* kStringResult = "()Ljava/lang/String;";

// A string from the host, or nothing when it has no such method.
std::optional<std::string> askHost(const char* method) {
    auto answer = ng::HostBridge::callStringMethod(kHostClass, method, kStringResult);
    if (answer) {
        ng::log("have function %s", method);
    }
    return answer;
}

}  // namespace

std::string GameResources::getLocalDate() {
    auto date = askHost("getLocalDate");
    // A fixed date in the same kind of text stands in, so that callers get a date rather than an
    // empty string.
    if (!date) {
        return "2014-11-27 20:56:30";
    }
    // The host answers in UTF-8 already; nothing to convert on this platform.
    return *date;
}

std::string GameResources::getDeviceId() {
    return askHost("getDeviceId").value_or("");
}

void GameResources::showAdvert() {
    ng::HostBridge::callVoidMethod(kHostClass, "showAdvert", "()V");
}

void GameResources::exitGame() {
    // Asked first, so that the log line below appears only when the method is there; otherwise the
    // call does nothing.
    if (!ng::HostBridge::hasMethod(kHostClass, "exitGame", "()V")) {
        return;
    }
    ng::log("the function is exist");
    ng::HostBridge::callVoidMethod(kHostClass, "exitGame", "()V");
}

}  // namespace nestguard
