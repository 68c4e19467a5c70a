/*
 * Parses three XML texts into documents and answers lookups by walking their rows from the top.
 * Every load goes through `parse`, which empties the document before filling it, so a lookup never
 * meets rows of an older text. The lookups lean on one habit of tinyxml2: a Query call leaves its
 * variable untouched when the attribute is absent or unreadable. Keys declared before a row loop
 * therefore carry over to later rows, while a variable declared afresh falls back to its starting
 * value.
 */
#include "game/foundation/GameTables.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace nestguard {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Null for a document without a root, as after a clear, so the callers' loops do not run.
const XMLElement* firstRow(const XMLDocument& doc) {
    const XMLElement* root = doc.RootElement();
    return root ? root->FirstChildElement() : nullptr;
}

// A missing text attribute reads as an empty string.
std::string text(const XMLElement& row, const char* name) {
    const char* value = row.Attribute(name);
    return value ? value : "";
}

// `type` and `level` are left to the caller, whose values may come from an earlier row. A number
// the row lacks keeps what `w` held, so `w` must come in fresh.
void fillWeapon(const XMLElement& row, WeaponMessage& w) {
    w.name = text(row, "name");
    row.QueryFloatAttribute("interval", &w.interval);
    row.QueryIntAttribute("goldCost", &w.goldCost);
    row.QueryIntAttribute("diamondCost", &w.diamondCost);
    row.QueryIntAttribute("skillLevel", &w.skillLevel);
    row.QueryIntAttribute("eachMp", &w.eachMp);
    row.QueryIntAttribute("needMp", &w.needMp);
    row.QueryIntAttribute("normalAttack", &w.normalAttack);
    row.QueryIntAttribute("bulletNumber", &w.bulletNumber);
    row.QueryIntAttribute("cartridgeLimit", &w.cartridgeLimit);
    row.QueryFloatAttribute("cartInterval", &w.cartInterval);
    row.QueryIntAttribute("radius", &w.radius);
    row.QueryIntAttribute("skillAttack", &w.skillAttack);
    row.QueryFloatAttribute("skillInterval", &w.skillInterval);
    row.QueryIntAttribute("skillBulletNumber", &w.skillBulletNumber);
    row.QueryIntAttribute("skillCartridgeLimit", &w.skillCartridgeLimit);
    row.QueryIntAttribute("skillRadius", &w.skillRadius);
    row.QueryIntAttribute("skillRange", &w.skillRange);
    row.QueryIntAttribute("DPS", &w.DPS);
    w.descrip = text(row, "descrip");
    w.lvlupDescrip = text(row, "lvlupDescrip");
    row.QueryIntAttribute("normalAttackAttr", &w.normalAttackAttr);
    row.QueryIntAttribute("intervalAttr", &w.intervalAttr);
    row.QueryIntAttribute("radiusAttr", &w.radiusAttr);
    row.QueryIntAttribute("skillAttr", &w.skillAttr);
}

}  // namespace

GameTables::GameTables() = default;

GameTables::GameTables(std::unique_ptr<XMLDocument> equipment,
                       std::unique_ptr<XMLDocument> discount, std::unique_ptr<XMLDocument> drops)
    : equipmentDoc(std::move(equipment)),
      discountDoc(std::move(discount)),
      equipDropsDoc(std::move(drops)) {}

GameTables::GameTables(const std::string& equipmentText, const std::string& discountText,
                       const std::string& dropsText) {
    loadEquipment(equipmentText);
    loadDiscount(discountText);
    loadDrops(dropsText);
}

bool GameTables::loadEquipment(const std::string& t) {
    return parse(*equipmentDoc, t, "equipment.xml");
}

bool GameTables::loadDiscount(const std::string& t) {
    return parse(*discountDoc, t, "discount.xml");
}

bool GameTables::loadDrops(const std::string& t) {
    return parse(*equipDropsDoc, t, "equipDrops.xml");
}

bool GameTables::parse(XMLDocument& doc, const std::string& t, const char* name) {
    doc.Clear();
    // Empty text counts as success; handed to Parse, it would be reported as an error.
    if (t.empty()) {
        return true;
    }
    if (doc.Parse(t.data(), t.size()) != tinyxml2::XML_SUCCESS) {
        // The error text is read before the clear below, which resets it.
        ng::log("%s: cannot parse (%s); the table stays empty", name, doc.ErrorStr());
        doc.Clear();
        return false;
    }
    return true;
}

WeaponMessage GameTables::getWeapon(int type, int level) const {
    // Only the top is capped: level 75 looks for row 60, while 0 or a negative level is looked up
    // as given.
    int wanted = std::min(level, kMaxWeaponLevel);
    WeaponMessage weapon;
    bool isload = false;
    int t = -1;
    int lv = -1;
    for (const XMLElement* row = firstRow(*equipmentDoc); row; row = row->NextSiblingElement()) {
        // Keys are read on every row, also on those passed over, since later rows may inherit
        // them: after an active row with type 2 and level 1, a row carrying only level 2 matches
        // type 2, level 2.
        row->QueryBoolAttribute("isload", &isload);
        row->QueryIntAttribute("type", &t);
        row->QueryIntAttribute("level", &lv);
        if (isload && t == type && lv == wanted) {
            weapon.level = lv;
            weapon.type = t;
            fillWeapon(*row, weapon);
            return weapon;
        }
    }
    return weapon;
}

std::vector<int> GameTables::getDiscountInfo(int id) const {
    bool isload = false;
    int rowId = 0;
    for (const XMLElement* row = firstRow(*discountDoc); row; row = row->NextSiblingElement()) {
        row->QueryBoolAttribute("isload", &isload);
        row->QueryIntAttribute("id", &rowId);
        if (!isload || rowId != id) {
            continue;
        }
        std::vector<int> products;
        // Declared outside the loop so that a gap repeats the code before it: 11, absent, 13
        // starts the list with 11, 11, 13. An absent product1 gives 0.
        int code = 0;
        for (int i = 1; i <= kProductsPerRow; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "product%d", i);
            row->QueryIntAttribute(name, &code);
            products.push_back(code);
        }
        return products;
    }
    return {};
}

std::vector<int> GameTables::getEquipDrops(int level) const {
    std::vector<int> drops;
    bool isload = false;
    int rowLevel = -1;
    for (const XMLElement* row = firstRow(*equipDropsDoc); row; row = row->NextSiblingElement()) {
        row->QueryBoolAttribute("isload", &isload);
        row->QueryIntAttribute("level", &rowLevel);
        if (!isload || rowLevel != level) {
            continue;
        }
        for (const char* good : {"good1", "good2"}) {
            // Fresh for each good, so an absent good2 does not repeat good1: a good1 of 7 alone
            // adds one 7.
            int item = 0;
            row->QueryIntAttribute(good, &item);
            if (item != 0) {
                drops.push_back(item);
            }
        }
    }
    return drops;
}

}  // namespace nestguard
