/*
 * Checks the lookups of GameTables against small tables written in the tests, then against the
 * shipped asset files, and last through the DataTables singleton that finds its files by itself. A
 * GameTables is built from three whole XML texts in a fixed order: equipment, discount, drops. The
 * in-memory tests pass an empty string for a table they don't need. The DataTables tests change
 * the asset root, the search paths or the files on disk between lookups, so there the order of
 * steps is part of what is tested.
 */
#include "game/foundation/GameTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/store/FileUtils.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameLanguage.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

// Adds the declaration and the single root element, so a body holds row elements only. The element
// names used in the bodies, such as w, d and g, are free: the rows are found by their attributes.
std::string table(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<rows>\n" + body + "</rows>\n";
}

// Binary mode keeps the GBK bytes and line ends as they are on disk. A file that can't be opened
// gives an empty string, so the failure shows at the caller's expectations, not here.
std::string readAsset(const char* name) {
    std::ifstream in(std::string(NG_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// For tests of weapon rows alone: the discount and drop texts stay empty.
GameTables equipment(const std::string& body) {
    return GameTables(table(body), "", "");
}

}  // namespace

// Attributes that are easily mixed up hold different values, such as bulletNumber 1 and
// skillBulletNumber 3, or radius 6 and skillRadius 7, so a field filled from the wrong one of a
// pair fails. The name stands in an ordinary literal because a raw string would not turn the \x
// escapes into bytes.
TEST(GameTables, WeaponRowReadsEveryAttribute) {
    // "\xc9\xa2\xb5\xaf" is GBK text; it must come through byte for byte.
    GameTables t(table("<w isload=\"1\" type=\"2\" level=\"5\" name=\"\xc9\xa2\xb5\xaf\""
                       R"( interval="0.25"
  goldCost="1200" diamondCost="3" skillLevel="2" eachMp="4" needMp="40" normalAttack="11"
  bulletNumber="1" cartridgeLimit="30" cartInterval="1.5" radius="6" skillAttack="25"
  skillInterval="0.1" skillBulletNumber="3" skillCartridgeLimit="12" skillRadius="7"
  skillRange="20" DPS="44" descrip="skill" lvlupDescrip="more" normalAttackAttr="310"
  intervalAttr="620" radiusAttr="100" skillAttr="450"/>)"),
                 "", "");
    WeaponMessage w = t.getWeapon(2, 5);
    EXPECT_EQ(w.type, 2);
    EXPECT_EQ(w.level, 5);
    EXPECT_EQ(w.name, "\xc9\xa2\xb5\xaf");
    EXPECT_FLOAT_EQ(w.interval, 0.25f);
    EXPECT_EQ(w.goldCost, 1200);
    EXPECT_EQ(w.diamondCost, 3);
    EXPECT_EQ(w.skillLevel, 2);
    EXPECT_EQ(w.eachMp, 4);
    EXPECT_EQ(w.needMp, 40);
    EXPECT_EQ(w.normalAttack, 11);
    EXPECT_EQ(w.bulletNumber, 1);
    EXPECT_EQ(w.cartridgeLimit, 30);
    EXPECT_FLOAT_EQ(w.cartInterval, 1.5f);
    EXPECT_EQ(w.radius, 6);
    EXPECT_EQ(w.skillAttack, 25);
    EXPECT_FLOAT_EQ(w.skillInterval, 0.1f);
    EXPECT_EQ(w.skillBulletNumber, 3);
    EXPECT_EQ(w.skillCartridgeLimit, 12);
    EXPECT_EQ(w.skillRadius, 7);
    EXPECT_EQ(w.skillRange, 20);
    EXPECT_EQ(w.DPS, 44);
    EXPECT_EQ(w.descrip, "skill");
    EXPECT_EQ(w.lvlupDescrip, "more");
    EXPECT_EQ(w.normalAttackAttr, 310);
    EXPECT_EQ(w.intervalAttr, 620);
    EXPECT_EQ(w.radiusAttr, 100);
    EXPECT_EQ(w.skillAttr, 450);
}

TEST(GameTables, WeaponLookupClampsLevelAndFallsBackToDefault) {
    // The order of the rows matters, since a row without "isload" or "type" takes the value of the
    // row above it. The level 4 row has to state isload="1" again: otherwise it would take over
    // the 0, and the level 5 row after it would be inactive too.
    GameTables t = equipment(R"(
<w isload="1" type="2" level="0" DPS="1"/>
<w isload="1" type="2" level="60" DPS="600"/>
<w isload="0" type="3" level="1" DPS="7"/>
<w type="3" level="2" DPS="8"/>
<w isload="1" type="3" level="4" DPS="9" name="n"/>
<w level="5" DPS="10"/>
)");
    // A wantDps of 0 marks the lookups that must give a default WeaponMessage. This works because
    // no row in the table has a DPS of 0.
    struct Case {
        int type, level, wantLevel, wantDps;
    };
    const Case cases[] = {
        {2, 75, 60, 600},                // above 60 reads 60
        {2, 60, 60, 600}, {2, 0, 0, 1},  // the not-owned row
        {2, 30, 0, 0},                   // no row: default
        {7, 1, 0, 0},     {3, 1, 0, 0},  // inactive
        {3, 2, 0, 0},                    // "isload" carried over from the inactive row
        {3, 5, 5, 10},                   // "isload" and "type" carried over from the row before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        WeaponMessage w = t.getWeapon(c.type, c.level);
        EXPECT_EQ(w.level, c.wantLevel);
        EXPECT_EQ(w.DPS, c.wantDps);
        // A default result has type 0. A found one must carry the type asked for, which for type 3
        // at level 5 is the inherited 3.
        EXPECT_EQ(w.type, c.wantDps ? c.type : 0);
    }
    // A row without texts gives empty strings, not the texts of the row before.
    EXPECT_EQ(t.getWeapon(3, 4).name, "n");
    EXPECT_EQ(t.getWeapon(3, 5).name, "");
}

// The six products come back in the order product1 to product6, and gaps are filled within the row
// itself. For id 3, product3 is missing and repeats product2's 104, then product5 and product6
// both repeat product4's 3; the 1s of the row above are not used.
TEST(GameTables, DiscountRows) {
    GameTables t("", table(R"(
<d isload="1" id="1" product1="1" product2="101" product3="102" product4="2" product5="103" product6="105"/>
<d isload="0" id="2" product1="1" product2="1" product3="1" product4="1" product5="1" product6="1"/>
<d isload="1" id="3" product1="4" product2="104" product4="3"/>
<d isload="1" id="1" product1="9" product2="9" product3="9" product4="9" product5="9" product6="9"/>
)"),
                 "");
    EXPECT_EQ(t.getDiscountInfo(1), (std::vector<int>{1, 101, 102, 2, 103, 105}));  // first wins
    EXPECT_TRUE(t.getDiscountInfo(2).empty());                                      // inactive
    EXPECT_TRUE(t.getDiscountInfo(4).empty());                                      // absent
    // A missing product repeats the one before it.
    EXPECT_EQ(t.getDiscountInfo(3), (std::vector<int>{4, 104, 104, 3, 3, 3}));
}

// Each row adds good1, then good2, in file order, and a 0 or a missing attribute adds nothing.
// Level 9 gives 2 from the first row, nothing from the inactive one, 103 and 101 from the next,
// and 3 from the last, whose missing good1 is not filled from the row above. Level 8 shows that
// equal items are kept twice.
TEST(GameTables, DropsCollectEveryActiveRowOfTheLevel) {
    GameTables t("", "", table(R"(
<g isload="1" level="9" good1="2" good2="0"/>
<g isload="1" level="8" good1="1" good2="1"/>
<g isload="0" level="9" good1="4" good2="4"/>
<g isload="1" level="9" good1="103" good2="101"/>
<g isload="1" level="9" good2="3"/>
)"));
    EXPECT_EQ(t.getEquipDrops(9), (std::vector<int>{2, 103, 101, 3}));
    EXPECT_EQ(t.getEquipDrops(8), (std::vector<int>{1, 1}));
    EXPECT_TRUE(t.getEquipDrops(10).empty());
}

TEST(GameTables, MissingOrBrokenFilesGiveEmptyResults) {
    // The three texts are an empty one, one cut off inside an element and one that is no XML. Each
    // stands for all three tables at once, and the lookups must answer as they do for an absent
    // row.
    for (const char* text : {"", "<rows><w isload=\"1\"", "garbage"}) {
        SCOPED_TRACE(text);
        GameTables t(text, text, text);
        WeaponMessage w = t.getWeapon(1, 1);
        EXPECT_EQ(w.type, 0);
        EXPECT_EQ(w.level, 0);
        EXPECT_TRUE(w.name.empty());
        EXPECT_TRUE(t.getDiscountInfo(1).empty());
        EXPECT_TRUE(t.getEquipDrops(1).empty());
    }
}

TEST(GameTables, ShippedTablesAreComplete) {
    GameTables t(readAsset("equipment.xml"), readAsset("discount.xml"),
                 readAsset("equipDrops.xml"));
    for (int type = 0; type <= 4; ++type) {
        // Level 0 is included, so each type needs 61 rows, the not-owned one among them. Checking
        // type and level catches a missing row, which would come back as a default message.
        for (int level = 0; level <= 60; ++level) {
            SCOPED_TRACE(testing::Message() << "weapon " << type << " level " << level);
            WeaponMessage w = t.getWeapon(type, level);
            EXPECT_EQ(w.type, type);
            EXPECT_EQ(w.level, level);
            EXPECT_FALSE(w.name.empty());
            EXPECT_GT(w.interval, 0);
            EXPECT_GT(w.normalAttack, 0);
        }
    }
    // Owned weapons get stronger with every level.
    for (int type = 1; type <= 4; ++type) {
        // The comparison starts with level 2 against level 1, so the not-owned row at level 0 is
        // left out of it.
        for (int level = 2; level <= 60; ++level) {
            EXPECT_GT(t.getWeapon(type, level).DPS, t.getWeapon(type, level - 1).DPS)
                << "weapon " << type << " level " << level;
        }
    }
    // Horns share the equipment table with the weapons and are looked up as types 101 to 105 at
    // level 1.
    for (int horn = 101; horn <= 105; ++horn) {
        WeaponMessage h = t.getWeapon(horn, 1);
        EXPECT_EQ(h.type, horn);
        EXPECT_FALSE(h.name.empty());
        EXPECT_FALSE(h.descrip.empty());
        EXPECT_GT(h.diamondCost, 0);
    }
    for (int id = 1; id <= 60; ++id) {
        std::vector<int> products = t.getDiscountInfo(id);
        // A missing or inactive row gives an empty list, which the loop below would pass over
        // without a failure, so the size is checked first.
        ASSERT_EQ(products.size(), 6u) << "row " << id;
        for (int code : products) {
            // The codes are the equipment types checked above, except type 0: 1 to 4 for weapons
            // and 101 to 105 for horns.
            EXPECT_TRUE((code >= 1 && code <= 4) || (code >= 101 && code <= 105))
                << "row " << id << " code " << code;
        }
    }
    // The drops of chapter one alone complete the first weapon's 20 parts together with the
    // fixed first chests (which hold at most 8 parts of it).
    int shotgunParts = 0;
    for (int level = 1; level <= 12; ++level) {
        for (int item : t.getEquipDrops(level)) {
            shotgunParts += item == 1;
        }
    }
    // The 12 is what remains of the 20 parts once the 8 from the fixed chests are taken off.
    EXPECT_GE(shotgunParts, 12);
}

// The game's tables are read from the shipped files through the asset search paths on first
// use.
class DataTablesTest : public GameTest {};

TEST_F(DataTablesTest, LookupsForwardToTheShippedFiles) {
    DataTables& game = *DataTables::getInstance();
    // Asking for level 75 and getting 60 shows that the clamping of GameTables applies through
    // DataTables too.
    EXPECT_EQ(game.getWeapon(2, 75).level, 60);
    EXPECT_EQ(game.getWeapon(1, 1).name, "\xf6\xb1\xb5\xaf\xc7\xb9");  // the shotgun's GBK name
    EXPECT_EQ(game.getDiscountInfo(1).size(), 6u);
    EXPECT_EQ(game.getEquipDrops(1), (std::vector<int>{1, 101}));
    EXPECT_FALSE(game.getLevelDic(1).empty());
    EXPECT_FALSE(game.getBosses().empty());
    const tinyxml2::XMLElement* firstPath =
        game.findElementById(game.getMonsterDoc(), 70000, false);
    // Ends the test here when the element is missing, so that loadActions is not called with a
    // null pointer.
    ASSERT_NE(firstPath, nullptr);
    std::vector<EnemyActions> path;
    game.loadActions(firstPath, path);
    EXPECT_FALSE(path.empty());
}

// A run or test that moves to other assets gets their tables, not those read first.
TEST_F(DataTablesTest, EachAssetFolderAndSearchPathGetsItsOwnTables) {
    // Inside this test the lambda hides the equipment() function above. The gold cost is the mark
    // that tells which file a weapon was read from.
    auto equipment = [](int goldCost) {
        return "<?xml version=\"1.0\"?><equipment><weapon isload=\"1\" type=\"1\" "
               "level=\"1\" goldCost=\"" +
               std::to_string(goldCost) + "\"/></equipment>";
    };
    ScratchFolder first;
    ScratchFolder second;
    first.write("equipment.xml", equipment(111));
    second.write("equipment.xml", equipment(222));
    second.write("cheap/equipment.xml", equipment(5));
    ng::FileUtils* files = ng::FileUtils::getInstance();
    // Without search paths the first lookup depends on the asset root alone.
    files->setSearchPaths({});
    DataTables& tables = *DataTables::getInstance();
    struct Case {
        const ScratchFolder& root;
        std::vector<std::string> searchPaths;
        int goldCost;
    };
    // The third case keeps the root and changes only the search path, so the path alone must
    // switch the tables. The last one goes back to the first folder to show that its tables are
    // found again after others were in use.
    const Case cases[] = {
        {first, {}, 111},
        {second, {}, 222},
        {second, {"cheap/"}, 5},
        {first, {}, 111},
    };
    for (const Case& c : cases) {
        files->setAssetRoot(c.root.path().string());
        files->setSearchPaths(c.searchPaths);
        // The same DataTables object serves every case and is never told to reload: it has to
        // notice the changed root or paths at the lookup.
        EXPECT_EQ(tables.getWeapon(1, 1).goldCost, c.goldCost) << c.root.path();
    }
}

// The English pictures' folder put in front of the search paths finds the same tables: they
// are kept, not parsed a second time (a file changed on disk meanwhile would show if they were).
TEST_F(DataTablesTest, AFolderInFrontThatHoldsNoTableKeepsTheTablesRead) {
    ScratchFolder assets;
    assets.write("monster.xml", "<?xml version=\"1.0\"?><monsters><first/></monsters>");
    ng::FileUtils* files = ng::FileUtils::getInstance();
    files->setAssetRoot(assets.path().string());
    files->setSearchPaths({});
    DataTables& tables = *DataTables::getInstance();
    // Asks for the document anew on each call, so a document read again in between would be seen.
    // A missing root or an empty one gives "".
    auto firstRecord = [&tables] {
        const tinyxml2::XMLElement* root = tables.getMonsterDoc().RootElement();
        return std::string(root != nullptr && root->FirstChildElement() != nullptr
                               ? root->FirstChildElement()->Name()
                               : "");
    };
    ASSERT_EQ(firstRecord(), "first");
    // Rewriting the file is the probe: a second parse would now give "second".
    assets.write("monster.xml", "<?xml version=\"1.0\"?><monsters><second/></monsters>");
    // The language has to be set first, since usePictures() arranges the search paths for the
    // language in force.
    GameLanguage::forceForRun(Language::English);
    GameLanguage::usePictures();
    EXPECT_EQ(firstRecord(), "first");
}

}  // namespace nestguard
