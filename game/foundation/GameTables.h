#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "game/foundation/WeaponMessage.h"

namespace nestguard {

// The balance tables besides the level scripts: "equipment.xml" (weapon statistics per kind
// and level, and the horns' names and prices), "discount.xml" (the discount shop's stocks) and
// "equipDrops.xml" (what a first win of a level pays). The documents are parsed once and
// never change; every lookup walks its document in file order (there is no cache).
//
// As in the level scripts, the records are the root's child elements whatever their tags, and
// the row keys ("isload", "type", "level", "id") keep their values from one element to the next
// when an element does not carry them.
class GameTables {
public:
    // Highest weapon level; asking for more gives the row of this level.
    static constexpr int kMaxWeaponLevel = 60;
    // Product codes per discount row.
    static constexpr int kProductsPerRow = 6;

    // Empty tables: every lookup gives its empty result.
    GameTables();
    // The three files' texts; an empty text leaves that table empty.
    GameTables(const std::string& equipmentText, const std::string& discountText,
               const std::string& dropsText);
    // The three documents, parsed already (the program's start checks them); none is null.
    GameTables(std::unique_ptr<tinyxml2::XMLDocument> equipment,
               std::unique_ptr<tinyxml2::XMLDocument> discount,
               std::unique_ptr<tinyxml2::XMLDocument> drops);
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    // Each replaces one table with the parsed text. Text that does not parse is logged and
    // leaves the table empty (false).
    bool loadEquipment(const std::string& text);
    bool loadDiscount(const std::string& text);
    bool loadDrops(const std::string& text);

    // The row of weapon `type` (a WeaponType, or a horn id 101..105) at `level`, levels above
    // 60 read as 60. Without such a row: the default record (type 0, level 0, zeros, empty
    // strings).
    WeaponMessage getWeapon(int type, int level) const;
    // The six product codes of the active row `id`; empty without one. A product attribute the
    // row lacks repeats the code before it.
    std::vector<int> getDiscountInfo(int id) const;
    // The item ids that a first win of `level` pays, over all its active rows in file order;
    // 0 or absent goods are left out.
    std::vector<int> getEquipDrops(int level) const;

private:
    static bool parse(tinyxml2::XMLDocument& doc, const std::string& text, const char* name);

    // Held apart, so that documents parsed elsewhere can be taken over.
    std::unique_ptr<tinyxml2::XMLDocument> equipmentDoc = std::make_unique<tinyxml2::XMLDocument>();
    std::unique_ptr<tinyxml2::XMLDocument> discountDoc = std::make_unique<tinyxml2::XMLDocument>();
    std::unique_ptr<tinyxml2::XMLDocument> equipDropsDoc =
        std::make_unique<tinyxml2::XMLDocument>();
};

}  // namespace nestguard
