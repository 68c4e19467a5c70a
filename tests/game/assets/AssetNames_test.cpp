// Every asset the game loads by name resolves through the game's search paths against the
// checkout's assets/, decodes, and holds what the code looks up in it (widget names and tags,
// scene tags, armatures, movements, bones, displays, frame events, glyphs).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/effect/EffectReader.h"
#include "engine/render/BitmapFont.h"
#include "engine/store/FileUtils.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "game/foundation/C_font.h"
#include "game/foundation/DataTables.h"
#include "game/shell/GameApp.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

using ng::FileUtils;
using nlohmann::json;

// Pictures the code names, as it names them.
const std::vector<std::string> kPictures = {
    // start-up, main scene, level selection
    "workroom.png", "simple_eye.png", "onsale.png", "egglight.png", "eggshadow.png",
    "guangquan.png", "grey.png", "backguang.png",
    // battle
    "publish/beijing.png", "bluff.png", "glen.png", "forest.png", "moon.png", "lightbg.png",
    "dark.png", "icefog.png", "yellow.png", "pause.png", "snow.png", "white.png", "white2.png",
    "hpbar1.png", "hpbar2.png", "effect/hit1.png", "horn1.png", "horn_fire.png", "horn_ice.png",
    "horn_light.png", "horn_bright.png",
    // bullets and monsters
    "shotgunbullet.png", "shotgunbullet1.png", "machinegunbullet.png", "machinegunbullet1.png",
    "lazerBullet.png", "ruanni.png", "spiderthread.png", "ball.png",
    // dialogs, rewards and shops
    "light2.png", "parts.png", "shengji.png", "exit.png", "jiantou.png", "ShotGun.png",
    "machineGun.png", "rocket.png", "Lazer.png"};

// Sound names ("name" + ".ogg"), and the two files the code names whole.
const std::vector<std::string> kSounds = {"0",        "1",        "2",         "3",       "4",
                                          "Button30", "wuyajiao", "icefrozen", "thunder", "storm",
                                          "win",      "loss",     "equip",     "powerup"};

// These tables are only looked up by path in this test program's DataTablesResolve; their contents
// are touched later, when the font test asks DataTables for weapon names.
const std::vector<std::string> kTables = {"monster.xml", "equipment.xml", "discount.xml",
                                          "equipDrops.xml"};

// Returns an empty vector when the file cannot be opened, so callers assert a minimum size before
// they index into the result.
std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first; the caller must make sure that at + 3 is inside the vector. The
// bytes 44 AC 00 00 give 0x44 + 0xAC00 = 68 + 44032 = 44100. The top byte is cast before its shift
// because it would otherwise be promoted to a signed int, and a value of 0x80 or more would land
// in the sign bit.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The tests read an empty result as "not found in any search path", which is why they compare with
// empty() instead of opening the file.
std::string resolve(const std::string& name) {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

// Gives a null value for a name that does not resolve. collectFiles finds nothing in such a value,
// so a caller that needs proof that the file was read has to check that the collected set is not
// empty.
json readJson(const std::string& name) {
    std::string path = resolve(name);
    if (path.empty()) {
        return json();
    }
    // With exceptions switched off by the last argument, malformed text comes back as a discarded
    // value instead of throwing out of the test. It is neither object nor array, so collectFiles
    // ignores it.
    return json::parse(FileUtils::getInstance()->getStringFromFile(path), nullptr, false);
}

// Every picture or font a layout or scene file names (its picture and font keys, deep).
void collectFiles(const json& node, std::set<std::string>& out) {
    // A key missing from this set is silently skipped, so a new picture or font key in the layout
    // format has to be added here before its files are checked.
    static const std::set<std::string> kKeys = {"normal",
                                                "pressed",
                                                "disabled",
                                                "image",
                                                "backgroundImage",
                                                "background",
                                                "backgroundSelected",
                                                "cross",
                                                "backgroundDisabled",
                                                "crossDisabled",
                                                "fntFile"};
    // The walk goes by key, not by depth: {"normal": "a.png", "text": "b"} adds only a.png, while
    // {"normal": {"image": "a.png"}} is entered and also adds a.png. The set keeps a file named by
    // several widgets once.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (value.is_string() && kKeys.count(key)) {
                out.insert(value.get<std::string>());
            } else {
                // Strings under other keys, numbers and booleans also arrive here, and the
                // recursive call drops them because they are neither object nor array.
                collectFiles(value, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            collectFiles(value, out);
        }
    }
}

// The helpers are static because they work on the engine's singletons and hold no state of their
// own. The fatal ASSERT macros return from the enclosing function without a value, so they appear
// only in helpers that return void; the others use EXPECT and hand back a null, zero or false
// result that the test must check.
class AssetNamesTest : public GameTest {
protected:
    // The size of a decodable picture, or (0, 0).
    static SDL_Point pictureSize(const std::string& name) {
        // An unresolved name reaches IMG_Load as an empty path, which fails like an undecodable
        // file, so both cases end in (0, 0).
        SDL_Surface* surface = IMG_Load(resolve(name).c_str());
        if (!surface) {
            return {0, 0};
        }
        // The size is copied out first, since the surface and its fields are gone once it is
        // freed.
        SDL_Point size{surface->w, surface->h};
        SDL_FreeSurface(surface);
        return size;
    }

    // Names may be paths and are walked one step at a time from the root; tags are sought from the
    // root directly. The path form matters where the same name repeats: each discount card has its
    // own "Image_gold", and only the "bg/Button_bg3/" in front says which one is meant.
    static void expectWidgets(ng::Widget* root, const std::string& file,
                              const std::vector<std::string>& names,
                              const std::vector<int>& tags = {}) {
        // A fatal failure here leaves this helper only, and the calling test runs on. A test that
        // uses the same root afterwards has to assert it again.
        ASSERT_NE(root, nullptr) << file;
        for (const auto& name : names) {
            ng::Node* at = root;
            std::string rest = name;  // "a/b" finds b below a
            // For "bg/ScrollView/bg_1/hornNumber" the loop moves to bg, then ScrollView, then
            // bg_1, and leaves "hornNumber" in rest for the final lookup. When a step finds
            // nothing, at becomes null and the loop stops before it is searched again; the failure
            // then reports the whole path.
            for (std::size_t slash; at && (slash = rest.find('/')) != std::string::npos;) {
                at = ng::Helper::seekWidgetByName(at, rest.substr(0, slash));
                rest = rest.substr(slash + 1);
            }
            EXPECT_NE(at ? ng::Helper::seekWidgetByName(at, rest) : nullptr, nullptr)
                << file << ": " << name;
        }
        for (int tag : tags) {
            EXPECT_NE(ng::Helper::seekWidgetByTag(root, tag), nullptr) << file << ": tag " << tag;
        }
    }

    // The file must be registered before the armature can be asked for by name, and the two names
    // need not match: "Spider/Spider.ExportJson" supplies the armature "2". The returned pointer
    // owns nothing, so it depends on the manager keeping the data. It is null after a failed
    // lookup, hence the ASSERT_NE after the calls.
    static const ng::ArmatureData* armature(const std::string& file, const std::string& name) {
        EXPECT_TRUE(ng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) << file;
        auto data = ng::ArmatureDataManager::getInstance()->getArmatureData(name);
        EXPECT_NE(data, nullptr) << file << ": " << name;
        return data.get();
    }

    static void expectMovements(const ng::ArmatureData& data,
                                const std::vector<std::string>& names) {
        // Missing names are recorded without stopping, so one run lists all the movements that a
        // skeleton lacks.
        for (const auto& name : names) {
            EXPECT_GE(data.findMovement(name), 0) << data.name << ": movement " << name;
        }
    }

    // The event has to sit on exactly atFrame; the same event one frame earlier does not count.
    // Callers pass the movement's own frame count, which ties the event to the end of the movement
    // however long the animation is. A missing movement gives false.
    static bool hasEvent(const ng::ArmatureData& data, const std::string& movement,
                         const std::string& event, int atFrame) {
        // findMovement returns an index into movements, negative when there is none, so it has to
        // be tested before it is used as a subscript.
        int m = data.findMovement(movement);
        if (m < 0) {
            return false;
        }
        for (const auto& e : data.movements[m].events) {
            if (e.name == event && e.frame == atFrame) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AssetNamesTest, SearchPathsAreTheGamesNine) {
    // Comparing vectors checks the order as well as the entries, so swapping two folders fails
    // here even if every file still resolves.
    EXPECT_EQ(
        FileUtils::getInstance()->getSearchPaths(),
        (std::vector<std::string>{"publish/", "selectdlevel/", "fonts/", "Enemy/", "FightScene/",
                                  "effect/", "effect/thunder/", "ui/", "0_2/"}));
}

TEST_F(AssetNamesTest, EveryNamedPictureResolvesAndDecodes) {
    for (const auto& name : kPictures) {
        SCOPED_TRACE(name);
        // This is fatal because an unresolved name has no picture to measure. A file that resolves
        // but does not decode shows up below as a size of 0 x 0.
        ASSERT_FALSE(resolve(name).empty());
        SDL_Point size = pictureSize(name);
        EXPECT_GT(size.x, 0);
        EXPECT_GT(size.y, 0);
    }
}

TEST_F(AssetNamesTest, PicturesHaveTheSizesTheCodeRelies) {
    // Collision boxes are cut from "white.png" up to the chomper's 512 x 600.
    SDL_Point white = pictureSize("white.png");
    EXPECT_GE(white.x, 512);
    EXPECT_GE(white.y, 600);
    // A lazer beam is exactly `radius` thick only when the picture height is even.
    EXPECT_EQ(pictureSize("lazerBullet.png").y % 2, 0);
    for (const char* name : {"workroom.png", "publish/beijing.png", "bluff.png", "glen.png",
                             "forest.png", "moon.png"}) {
        SDL_Point size = pictureSize(name);
        EXPECT_GE(size.x, 1136) << name;
        EXPECT_GE(size.y, 640) << name;
    }
}

TEST_F(AssetNamesTest, CollisionBoxPictureIsInvisible) {
    SDL_Surface* surface = IMG_Load(resolve("white.png").c_str());
    ASSERT_NE(surface, nullptr);
    // The conversion gives one known layout whatever the file's own format is: four bytes per
    // pixel in the order red, green, blue, alpha on any byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is released before the result is asserted, so a failed conversion does not leave
    // it allocated.
    SDL_FreeSurface(surface);
    ASSERT_NE(rgba, nullptr);
    int opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width times four when rows are
        // padded.
        auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            // Alpha is the fourth byte of a pixel, so for x = 2 it is byte 11 of the row. Any
            // value above zero counts, so even a barely visible pixel fails the test.
            opaque += row[x * 4 + 3] != 0;
        }
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(opaque, 0);
}

TEST_F(AssetNamesTest, SoundsAreOggVorbisAndTheMusicIsAShortMonoLoop) {
    for (const auto& name : kSounds) {
        std::string path = resolve(name + ".ogg");
        ASSERT_FALSE(path.empty()) << name;
        auto bytes = readAll(path);
        // The size check comes before the slices below, which reach up to byte 35.
        ASSERT_GT(bytes.size(), 64u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS") << name;
        // In an Ogg file the first page has a 27-byte header, one segment length and then the
        // packet, whose first byte is its type. The codec name therefore starts at 27 + 1 + 1 = 29
        // and takes six bytes.
        EXPECT_EQ(std::string(bytes.begin() + 29, bytes.begin() + 35), "vorbis") << name;
    }
    std::string path = resolve("main.wav");
    ASSERT_FALSE(path.empty());
    auto wav = readAll(path);
    // The header fields are read at the fixed offsets of a plain 44-byte WAV header, so there must
    // be at least that much, and some samples after it.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    int channels = wav[22] | wav[23] << 8;
    std::uint32_t rate = le32(wav, 24);
    int bits = wav[34] | wav[35] << 8;
    // Length is the sample bytes divided by the bytes per second. At 44100 Hz, mono, 16 bits that
    // is 44100 * 1 * 16 / 8 = 88200 bytes a second, so 2,646,000 bytes of samples last 30 seconds
    // and fit the limits below.
    double seconds = (wav.size() - 44.0) / (rate * channels * bits / 8);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
}

TEST_F(AssetNamesTest, DataTablesResolve) {
    for (const auto& name : kTables) {
        EXPECT_FALSE(resolve(name).empty()) << name;
    }
}

// A name found in two search folders would depend on the order of the paths.
TEST_F(AssetNamesTest, NoFileNameLivesInTwoSearchFolders) {
    std::map<std::string, std::string> seen;
    std::filesystem::path root = FileUtils::getInstance()->getAssetRoot();
    for (const auto& folder : FileUtils::getInstance()->getSearchPaths()) {
        // The listing is not recursive, and it must not be: "effect/" and "effect/thunder/" are
        // both search folders, and a recursive walk would meet the files of the second one twice
        // and report them as duplicates.
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::string file = entry.path().filename().string();
            // emplace leaves an existing entry alone, so on a clash it->second is still the folder
            // where the name was first seen, and the message can name both places.
            auto [it, fresh] = seen.emplace(file, folder);
            EXPECT_TRUE(fresh) << file << " is in " << it->second << " and " << folder;
        }
    }
}

TEST_F(AssetNamesTest, LayoutsHoldTheNamedWidgetsAndTheirPictures) {
    struct Layout {
        std::string file;
        std::vector<std::string> names;
        std::vector<int> tags;
    };
    // The shop list grows to 4 + 4 * (20 + 4) = 100 paths: these four, then twenty children of the
    // front and four bars of the back for each of the four entries.
    std::vector<std::string> shop = {"gold/label_gold", "diamond/label_diamond", "bg/return",
                                     "bg/ScrollView"};
    for (int n = 1; n <= 4; ++n) {
        std::string front = "ScrollView/bg_" + std::to_string(n) + "/";
        for (const char* child : {"Image_equip",
                                  "Image_equip2",
                                  "notHave",
                                  "Image_parts",
                                  "partsNumber",
                                  "Image_lvl_name/name",
                                  "Image_lvl_name/level",
                                  "Image_dps",
                                  "DPS",
                                  "skill_des",
                                  "BitmapLabel_91",
                                  "lvlup_des",
                                  "Image_lvlupeft",
                                  "Button_buy/BitmapLabel_24",
                                  "Button_levelup/coin",
                                  "Button_levelup/diamond",
                                  "Button_levelup/value",
                                  "Button_levelup/BitmapLabel_24",
                                  "Button_equipBy/Label_price",
                                  "Button_flip"}) {
            shop.push_back(front + child);
        }
        // The backs are named without the underscore that the fronts have: for n = 2 the front is
        // "bg_2" and the back "Button_bg2".
        std::string back = "ScrollView/Button_bg" + std::to_string(n) + "/";
        for (const char* bar : {"normalAttackAttr", "intervalAttr", "radiusAttr", "skillAttr"}) {
            shop.push_back(back + bar);
        }
    }
    // Three shared widgets plus six for each of the five pages make 33 paths.
    std::vector<std::string> horn = {"gold/label_gold", "diamond/label_diamond", "bg/return"};
    for (int n = 1; n <= 5; ++n) {
        std::string page = "bg/ScrollView/bg_" + std::to_string(n) + "/";
        for (const char* child : {"hornNumber", "Image_lvl_name/name", "skill_des",
                                  "Button_buy/coin", "Button_buy/diamond", "Button_buy/value"}) {
            horn.push_back(page + child);
        }
    }
    std::vector<std::string> discount = {"return",
                                         "refresh",
                                         "Button_five",
                                         "Button_ten",
                                         "Image_titleChest",
                                         "Image_titleShop",
                                         "title",
                                         "Label_112",
                                         "Label_112_0",
                                         "gold/label_gold",
                                         "diamond/label_diamond",
                                         "bg2",
                                         "bg/Button_bg10/product_diamond",
                                         "bg/Button_bg10/product_gold",
                                         "bg/Button_bg10/diamond"};
    // The fifteen names above are followed by four for each of the twelve cards, 63 in all. Card
    // 10 is also listed above for the product and diamond widgets that are asked of no other card.
    for (int n = 1; n <= 12; ++n) {
        std::string card = "bg/Button_bg" + std::to_string(n) + "/";
        for (const char* child : {"Image_gold", "Image_diamond", "value", "Button_soldout"}) {
            discount.push_back(card + child);
        }
    }
    const std::vector<Layout> layouts = {
        {"SureDialog_1.json", {"ok", "close", "GoldNotEnough/value", "SureDiamond/value"}, {}},
        {"scorePanel_1.json",
         {"win/light0", "win/return", "win/again", "win/next", "win/gold", "win/diamond",
          "loss/return", "loss/again", "endless/return", "endless/again", "endless/kills",
          "endless/gold", "endless/diamond", "pause/quit", "pause/resume"},
         {}},
        {"chose.json", {"close", "chest", "shop"}, {}},
        {"Shop2_1.json", shop, {2705, 2708, 2709, 2710, 21,  585, 608, 631, 361, 601,
                                624,  647,  662,  664,  665, 666, 667, 687, 696, 705}},
        {"horn.json", horn, {21, 777, 790, 829, 862}},
        {"discountPanel.json", discount, {3315, 3326}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.file);
        expectWidgets(ng::GUIReader::getInstance()->widgetFromJsonFile(layout.file), layout.file,
                      layout.names, layout.tags);
        // The pictures are gathered from the raw file and not from the widget tree, so a name that
        // the layout holds is checked against the search paths whatever the reader did with it.
        std::set<std::string> files;
        collectFiles(readJson(layout.file), files);
        for (const auto& file : files) {
            EXPECT_FALSE(resolve(file).empty()) << file;
        }
    }
}

TEST_F(AssetNamesTest, MainSceneHasItsTaggedNodes) {
    ng::SceneNode* root = ng::SceneReader::getInstance()->createNodeWithSceneFile("mainscene.json");
    ASSERT_NE(root, nullptr);
    for (int tag : {10003, 10005, 10006, 10007, 10013, 10016, 10017, 10019, 10027}) {
        EXPECT_NE(root->getChildByTag(tag), nullptr) << tag;
    }
    // Tag 10022 belongs to a child of this node, so it is sought here and not among the root's own
    // children.
    ng::Node* marks = root->getChildByTag(10019);
    ASSERT_NE(marks, nullptr);
    EXPECT_NE(marks->getChildByTag(10022), nullptr);
    EXPECT_NE(ng::SceneNode::getComponent(marks, "sprite"), nullptr);
    EXPECT_NE(ng::SceneNode::getComponent(root->getChildByTag(10016), "sprite"), nullptr);
    for (int tag : {10005, 10006, 10007, 10013, 10017}) {
        EXPECT_NE(ng::SceneNode::getComponent(root->getChildByTag(tag), "armature"), nullptr)
            << tag;
    }
    // The cast gives null both when the component is absent and when it is not a widget, and
    // expectWidgets reports either one as a missing root.
    auto* menu =
        dynamic_cast<ng::Widget*>(ng::SceneNode::getComponent(root->getChildByTag(10003), "ui"));
    expectWidgets(menu, "mainscene.json 10003", {}, {5, 6, 7});

    const ng::ArmatureData* tree = armature("mainscene/MainTree.ExportJson", "MainTree");
    ASSERT_NE(tree, nullptr);
    expectMovements(*tree, {"tree", "tree2"});
    const ng::ArmatureData* crow = armature("mainscene/Crow.ExportJson", "Crow");
    ASSERT_NE(crow, nullptr);
    expectMovements(*crow, {"flyin", "flyout"});
    // The crow is perched after "120" at the end of its arrival, ready again after "110".
    EXPECT_TRUE(
        hasEvent(*crow, "flyin", "120", crow->movements[crow->findMovement("flyin")].frames));
    EXPECT_TRUE(
        hasEvent(*crow, "flyout", "110", crow->movements[crow->findMovement("flyout")].frames));
}

TEST_F(AssetNamesTest, LevelSceneHasItsChaptersAndLevelButtons) {
    ng::SceneNode* root =
        ng::SceneReader::getInstance()->createNodeWithSceneFile("publish/leverselect.json");
    ASSERT_NE(root, nullptr);
    ng::Node* uiNode = root->getChildByTag(10003);
    ASSERT_NE(uiNode, nullptr);
    std::vector<int> tags = {1, 412, 413, 160, 161, 162, 163, 164};
    for (int c = 0; c < 5; ++c) {
        for (int j = 0; j < 12; ++j) {
            // Each chapter has a block of one hundred tags, of which the first twelve are used:
            // 1100 to 1111 for c = 0, up to 1500 to 1511 for c = 4. Together with the eight tags
            // above, 68 are sought.
            tags.push_back(1100 + 100 * c + j);
        }
    }
    auto* ui = dynamic_cast<ng::Widget*>(ng::SceneNode::getComponent(uiNode, "ui"));
    expectWidgets(ui, "leverselect.json", {"rand1", "rand2", "rand3", "rand4", "rand5"}, tags);
    // Asserted again because the check inside expectWidgets ends only that helper, and the lookups
    // below need a real widget.
    ASSERT_NE(ui, nullptr);
    ng::Widget* holder = ng::Helper::seekWidgetByTag(ui, 1);
    ASSERT_NE(holder, nullptr);
    // It is not enough that these tags exist somewhere in the layout; they have to lie below the
    // holder. The first and the last level button stand for the range.
    for (int tag : {412, 413, 1100, 1511}) {
        EXPECT_NE(ng::Helper::seekWidgetByTag(holder, tag), nullptr) << tag;
    }
    // Each level button stands in its own parent, the node whose opacity shows it.
    ng::Widget* first = ng::Helper::seekWidgetByTag(holder, 1100);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getParent(), nullptr);
    // The scale is checked on the parent and not on the button, so a layout that moves the factor
    // of 2 onto the button itself fails here.
    EXPECT_FLOAT_EQ(first->getParent()->getScaleX(), 2.0f);
    for (const char* file : {"publish/leverselect.json", "leverselect_ui.json", "mainscene.json",
                             "mainscene_ui.json"}) {
        std::set<std::string> files;
        collectFiles(readJson(file), files);
        // A file that is missing or does not parse yields an empty set, and the loop below would
        // then pass without having checked a picture.
        EXPECT_FALSE(files.empty()) << file;
        for (const auto& picture : files) {
            EXPECT_FALSE(resolve(picture).empty()) << file << ": " << picture;
        }
    }
}

TEST_F(AssetNamesTest, EggSkeletonHasEveryMovementWeaponDisplayAndEvent) {
    const ng::ArmatureData* egg = armature("egg.ExportJson", "egg");
    ASSERT_NE(egg, nullptr);
    expectMovements(*egg, {"move", "xunshi", "zhuanzhu", "afraid", "qingzhu", "die", "faint"});
    const char* suffixes[] = {"", "1", "2", "3", "4"};
    for (int w = 0; w <= 4; ++w) {
        for (const char* s : suffixes) {
            std::string shot = "0";
            // The name is "0", the weapon index, "1" and the suffix: w = 2 with suffix "3" gives
            // "0213", and an empty suffix gives "021". Five weapons with five suffixes make 25
            // movements.
            shot += std::to_string(w) + "1" + s;
            expectMovements(*egg, {shot});
            if (w == 2) {  // machine-gun shots send the egg back to idle
                int m = egg->findMovement(shot);
                // expectMovements only records a missing movement and goes on, so the index is
                // asserted before it is used. The event is "021" for every suffix: "0213" must
                // carry "021" on its last frame too, not an event with its own name.
                ASSERT_GE(m, 0);
                EXPECT_TRUE(hasEvent(*egg, shot, "021", egg->movements[m].frames)) << shot;
            }
        }
    }
    // Skill movements must reach past the frames the skill loops over.
    const std::vector<std::pair<std::string, int>> skills = {
        {"012", 16},  {"0121", 16}, {"0122", 16}, {"0123", 16}, {"0124", 16}, {"022", 40},
        {"0221", 40}, {"0222", 40}, {"0223", 40}, {"0224", 40}, {"032", 22},  {"042", 1}};
    // The second number is a lower limit on the frame count, so a longer animation passes and one
    // frame too few fails.
    for (const auto& [name, minFrames] : skills) {
        int m = egg->findMovement(name);
        ASSERT_GE(m, 0) << name;
        EXPECT_GE(egg->movements[m].frames, minFrames) << name;
    }
    int weapon = egg->findBone("Layer24");
    ASSERT_GE(weapon, 0);
    // Nine displays are the least that makes index 8 valid, since they are counted from 0.
    EXPECT_GE(egg->bones[weapon].displays.size(), 9u);  // 0-4 normal, 5-8 powered up
}

TEST_F(AssetNamesTest, MonsterSkeletonsHaveTheirArmaturesAndMovements) {
    struct Skeleton {
        std::string file, armature;
        std::vector<std::string> movements;
    };
    const std::vector<Skeleton> skeletons = {
        {"Bull/xiniu.ExportJson", "xiniu", {"move", "attack", "stand"}},
        {"SF/SF.ExportJson", "guihun_zhengmian", {"move", "hit", "attack"}},
        {"Spider/Spider.ExportJson", "2", {"move", "hit", "attack", "stand"}},
        {"ChomperBoss/ChomperBoss.ExportJson", "3", {"move", "hit", "fight", "attack"}},
        {"Spideregg/SpiderEgg.ExportJson", "6", {"idle", "birth", "die"}},
    };
    // The fatal check on the skeleton ends the whole test at the first one that does not load, so
    // the entries after it are then not examined.
    for (const auto& s : skeletons) {
        SCOPED_TRACE(s.file);
        const ng::ArmatureData* data = armature(s.file, s.armature);
        ASSERT_NE(data, nullptr);
        expectMovements(*data, s.movements);
        for (const auto& bone : data->bones) {
            // Pictures are checked for every display of every bone, including those that no
            // movement in the list above may show.
            for (const auto& display : bone.displays) {
                EXPECT_FALSE(resolve(display.image).empty()) << bone.name << ": " << display.image;
            }
        }
    }
    // The hatch waits 1.1 s after "birth" starts: the movement covers that time.
    const ng::ArmatureData* spiderEgg =
        ng::ArmatureDataManager::getInstance()->getArmatureData("6").get();
    ASSERT_NE(spiderEgg, nullptr);
    // 33 frames in 1.1 s corresponds to 30 frames a second, so a change of the playback rate or of
    // the wait changes this limit as well.
    EXPECT_GE(spiderEgg->movements[spiderEgg->findMovement("birth")].frames, 33);
}

TEST_F(AssetNamesTest, EffectsLoadAndRemoveThemselves) {
    for (const char* name : {"effect/baozha", "lightning"}) {
        auto effect = ng::EffectReader::getInstance()->load(name);
        ASSERT_NE(effect, nullptr) << name;
        // An effect that loops never reaches an end at which it could be removed, so the two flags
        // are checked together.
        EXPECT_TRUE(effect->removeAtEnd) << name;
        EXPECT_FALSE(effect->loop) << name;
        for (const auto& frame : effect->frames) {
            EXPECT_FALSE(resolve(frame).empty()) << name << ": " << frame;
        }
    }
    // The blast is removed 0.3 s after it lands; its explosion should be over by then.
    EXPECT_LE(ng::EffectReader::getInstance()->load("effect/baozha")->duration(), 0.31f);
}

TEST_F(AssetNamesTest, BitmapFontsHaveTheGlyphsTheirLabelsShow) {
    for (const char* name : {"num_gold.fnt", "num_diamond.fnt"}) {
        auto font = ng::BitmapFont::load(name);
        ASSERT_NE(font, nullptr) << name;
        // The wrapping string matters: looping over the bare literal would include its closing
        // zero and ask the font for a glyph of U+0000.
        for (char32_t c : std::u32string(U"0123456789/ ")) {
            EXPECT_NE(font->glyph(c), nullptr) << name << ": U+" << std::hex << unsigned(c);
        }
    }
    auto text = ng::BitmapFont::load("text_white.fnt");
    ASSERT_NE(text, nullptr);
    // "%d Kills !", the shop captions, the maximum-level mark and every weapon and horn name.
    std::string shown = "0123456789 Kills !组装升级已满级下一级+";
    // These are the types whose names are shown, in two ranges, 1 to 4 and 101 to 105, each read
    // at level 1.
    for (int type : {1, 2, 3, 4, 101, 102, 103, 104, 105}) {
        std::string name = DataTables::getInstance()->getWeapon(type, 1).name;
        // The conversion must come before the name is appended, because the whole of shown is
        // decoded as UTF-8 below. It changes name in place and reports success with 0.
        ASSERT_EQ(C_font::gbktoutf(name), 0);
        // An empty name would add no characters and so leave that type's label unchecked.
        EXPECT_FALSE(name.empty()) << type;
        shown += name;
    }
    // The text is taken apart into code points first, since one Chinese character is several bytes
    // in UTF-8 and a glyph belongs to the whole character.
    for (char32_t c : ng::BitmapFont::decodeUtf8(shown)) {
        EXPECT_NE(text->glyph(c), nullptr) << "U+" << std::hex << unsigned(c);
    }
}

}  // namespace

}  // namespace nestguard
