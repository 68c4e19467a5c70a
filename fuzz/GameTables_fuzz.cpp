// The three balance tables ("equipment.xml", "discount.xml", "equipDrops.xml"). The input is
// read as each of them; every lookup the rows name must give what its contract promises.

#include <tinyxml2.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "game/foundation/GameTables.h"

namespace nestguard::fuzz {

namespace {

// Bounds the lookups, since every type is paired with every level.
constexpr std::size_t kMaxKeysAsked = 16;

// The values the rows give `attribute`, as lookups would ask for them; a few beyond.
std::set<int> rowKeys(const tinyxml2::XMLDocument& doc, const char* attribute) {
    // Starting with 0 and 1 means even a text without a root element gets some lookups. Rows with
    // values 5, 5 and 9 give {0, 1, 5, 9}: repeats do not use up the limit, and rows whose
    // attribute is absent or not an integer are skipped.
    std::set<int> keys = {0, 1};
    const tinyxml2::XMLElement* root = doc.RootElement();
    for (const tinyxml2::XMLElement* row = root ? root->FirstChildElement() : nullptr;
         row && keys.size() < kMaxKeysAsked; row = row->NextSiblingElement()) {
        int value = 0;
        if (row->QueryIntAttribute(attribute, &value) == tinyxml2::XML_SUCCESS) {
            keys.insert(value);
        }
    }
    return keys;
}

bool sameRow(const WeaponMessage& a, const WeaponMessage& b) {
    return a.type == b.type && a.level == b.level && a.name == b.name && a.goldCost == b.goldCost &&
           a.diamondCost == b.diamondCost && a.normalAttack == b.normalAttack &&
           a.descrip == b.descrip;
}

// Asks for every pairing of the types and levels, including pairs that no row has, which must come
// back as the default record.
void checkWeapons(const GameTables& tables, const std::set<int>& types,
                  const std::set<int>& levels) {
    for (int type : types) {
        for (int level : levels) {
            WeaponMessage weapon = tables.getWeapon(type, level);
            // The level is compared after capping, because a request above kMaxWeaponLevel is
            // answered with the row of the highest level.
            bool found =
                weapon.type == type && weapon.level == std::min(level, GameTables::kMaxWeaponLevel);
            bool none = weapon.type == 0 && weapon.level == 0 && weapon.name.empty();
            require(found || none, "a weapon row is the one asked for, or the default record");
        }
        // Compares every field checked by sameRow, and also holds when the type has no row, as
        // both lookups then give the default record.
        require(sameRow(tables.getWeapon(type, GameTables::kMaxWeaponLevel + 1),
                        tables.getWeapon(type, GameTables::kMaxWeaponLevel)),
                "a level beyond the highest reads as the highest");
    }
}

// An id without a row is fine here, since an empty product list passes.
void checkDiscounts(const GameTables& tables, const std::set<int>& ids) {
    for (int id : ids) {
        std::size_t products = tables.getDiscountInfo(id).size();
        require(products == 0 || products == static_cast<std::size_t>(GameTables::kProductsPerRow),
                "a discount row has no products or all of them");
    }
}

void checkDrops(const GameTables& tables, const std::set<int>& levels) {
    for (int level : levels) {
        std::vector<int> drops = tables.getEquipDrops(level);
        require(std::count(drops.begin(), drops.end(), 0) == 0, "no drop is the empty item 0");
    }
}

}  // namespace

NG_FUZZ_TARGET(GameTables) {
    // Called only for its effect: the first call sets up the engine, and the returned reference is
    // not needed.
    FuzzEngine::get();
    std::string text(asText(data, size));
    // One text serves as all three tables, so each reader also meets rows meant for the others.
    GameTables tables(text, text, text);

    tinyxml2::XMLDocument doc;
    // A separate parse, used only to find which keys are worth asking for; the expected values do
    // not come from it.
    doc.Parse(text.data(), text.size());
    std::set<int> levels = rowKeys(doc, "level");
    // Added after the cap in rowKeys, so the highest level is asked for however many rows came
    // first, giving at most 17 levels.
    levels.insert(GameTables::kMaxWeaponLevel);
    checkWeapons(tables, rowKeys(doc, "type"), levels);
    checkDiscounts(tables, rowKeys(doc, "id"));
    checkDrops(tables, levels);
    return 0;
}

}  // namespace nestguard::fuzz
