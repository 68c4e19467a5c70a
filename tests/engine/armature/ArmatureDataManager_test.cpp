/*
 * Loads skeleton files into the shared manager and checks what it then holds. Tests write JSON,
 * and where needed pictures, into a scratch folder, call addArmatureFileInfo and look the result
 * up by armature name. A file that cannot be used as a whole registers nothing, while a faulty
 * entry in a usable file is skipped and its neighbours are kept. Some tests go on to
 * Armature::create to show that the registered data also makes a working armature.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/armature/Armature.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "support/EngineTest.h"
#include "support/HeroSkeleton.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::Armature;
using ng::ArmatureDataManager;

namespace {

// The manager is one object for the whole test program, so it is emptied before and after each
// test. Otherwise a name or file registered earlier would win over the one a test has just
// written.
class ArmatureDataManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager_->removeAll();
    }
    void TearDown() override {
        manager_->removeAll();
        EngineTest::TearDown();
    }

    // Built before SetUp runs, so every test body can write files at once. They have to be written
    // before the manager is asked to read them.
    ScratchFolder assets_{ScratchFolder::kAssets};
    ArmatureDataManager* manager_ = ArmatureDataManager::getInstance();
};

TEST_F(ArmatureDataManagerTest, RegistersEveryPartOfAFile) {
    installHero(assets_);
    auto hero = manager_->getArmatureData("hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->bones.size(), 3u);
    EXPECT_EQ(hero->bones[1].name, "gun");
    // Parents are given as positions in the bones list, so 0 is the first bone. A root bone has
    // -1.
    EXPECT_EQ(hero->bones[1].parent, 0);
    EXPECT_EQ(hero->bones[1].displays.size(), 3u);
    EXPECT_EQ(hero->bones[2].displayIndex, -1);

    int shoot = hero->findMovement("shoot");
    // Has to stop the test here: a negative result cast to std::size_t would become a huge index
    // in the next line.
    ASSERT_GE(shoot, 0);
    const auto& movement = hero->movements[static_cast<std::size_t>(shoot)];
    EXPECT_EQ(movement.getRawDuration(), 6);
    EXPECT_FALSE(movement.loop);
    // boneKeys runs parallel to bones, so entry 1 holds the keys of "gun".
    const auto& gunKeys = movement.boneKeys[1];
    ASSERT_EQ(gunKeys.size(), 2u);
    EXPECT_EQ(gunKeys[0].frame, 0) << "keys are sorted by frame";
    EXPECT_EQ(gunKeys[1].display, 2);
    EXPECT_FALSE(gunKeys[1].tween);

    const auto& walk = hero->movements[static_cast<std::size_t>(hero->findMovement("walk"))];
    EXPECT_TRUE(walk.loop);
    std::vector<std::string> order;
    for (const auto& event : walk.events) {
        order.push_back(event.name);
    }
    // "stepA" and "stepB" share a frame. Their order here is also the order in which they are
    // reported when the movement plays.
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "stepA", "stepB", "late"}))
        << "events sorted by frame, equal frames in file order";
    EXPECT_EQ(walk.events[3].bone, 1);
}

TEST_F(ArmatureDataManagerTest, AFileIsReadOnce) {
    installHero(assets_);
    EXPECT_TRUE(manager_->isFileLoaded("Hero/hero.ExportJson"));
    // The file is already registered by installHero. Spoiling its text shows that the second call
    // succeeds without reading it again and that the first data stays.
    assets_.write("Hero/hero.ExportJson", "not json any more");
    EXPECT_TRUE(manager_->addArmatureFileInfo("Hero/hero.ExportJson"));
    EXPECT_NE(manager_->getArmatureData("hero"), nullptr);
}

TEST_F(ArmatureDataManagerTest, MissingOrBrokenFilesRegisterNothing) {
    struct Case {
        const char* what;
        // The text decides whether the file is written at all, and what gives both the trace label
        // and the file name, so no two cases share a file.
        const char* text;  // null: no file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not json", "{ \"armatures\": [ { \"name\": \"ghost\" "},
        {"no armature list", R"({ "name": "ghost" })"},
        {"armatures not a list", R"({ "armatures": { "name": "ghost" } })"},
        {"a list, not an object", R"([ { "name": "ghost" } ])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager_->removeAll();
        std::string file = std::string("broken/") + c.what + ".ExportJson";
        if (c.text != nullptr) {
            assets_.write(file, c.text);
        }
        EXPECT_FALSE(manager_->addArmatureFileInfo(file));
        // A failed file must not be remembered as loaded, or a later call would report success
        // with nothing registered.
        EXPECT_FALSE(manager_->isFileLoaded(file));
        EXPECT_EQ(manager_->getArmatureData("ghost"), nullptr);
        EXPECT_EQ(Armature::create("ghost"), nullptr);
    }
}

TEST_F(ArmatureDataManagerTest, FaultyPartsAreLeftOutAndTheRestKept) {
    // Each entry has one fault of its own: a missing name, a wrong type, a repeated name, a length
    // of 0, a frame past the end or a bone that does not exist. The sound parts in between must
    // survive.
    assets_.write("odd.ExportJson", R"({ "armatures": [
      { "bones": [] },
      "not an armature",
      { "name": "odd",
        "bones": [
          { "name": "child", "parent": "later", "x": "five" },
          { "name": "later" },
          { "name": "later" },
          { "x": 3 }
        ],
        "movements": [
          { "name": "empty", "frames": 0 },
          { "frames": 5 },
          { "name": "ok", "frames": 5,
            "bones": { "nobody": [ { "frame": 1 } ],
                       "later": [ { "frame": 9 }, { "frame": 2, "x": 4 }, 7 ] },
            "events": [ { "frame": 6, "name": "tooLate" }, { "frame": 3, "name": "hit", "bone": "nobody" } ] },
          { "name": "ok", "frames": 9 }
        ] }
    ] })");
    // Loading still counts as a success, although the first two entries of the list are of no use.
    ASSERT_TRUE(manager_->addArmatureFileInfo("odd.ExportJson"));
    auto odd = manager_->getArmatureData("odd");
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->bones.size(), 2u) << "the unnamed and the twice-named bone are skipped";
    // "child" names a parent that stands after it in the list. Only bones already read can be
    // parents.
    EXPECT_EQ(odd->bones[0].parent, -1) << "a parent listed later makes a root bone";
    EXPECT_EQ(odd->bones[0].position.x, 0) << "a field of the wrong type keeps its default";
    ASSERT_EQ(odd->movements.size(), 1u);
    const auto& ok = odd->movements[0];
    EXPECT_EQ(ok.frames, 5) << "the first movement of a name wins";
    // Of the three keys for "later", frame 9 lies beyond the 5 frames and 7 is not an object,
    // which leaves the one at frame 2. The keys for "nobody" have no bone to go to.
    ASSERT_EQ(ok.boneKeys[1].size(), 1u) << "keys outside the movement are dropped";
    EXPECT_EQ(ok.boneKeys[1][0].pose.offset.x, 4);
    // "tooLate" at frame 6 is past the end at 5, so only "hit" is left.
    ASSERT_EQ(ok.events.size(), 1u);
    EXPECT_EQ(ok.events[0].name, "hit");
    EXPECT_EQ(ok.events[0].bone, 0) << "an unknown bone falls back to the first";

    ng::Armature* armature = Armature::create("odd");
    ASSERT_NE(armature, nullptr);
    // The repaired data has to be playable and not just readable.
    armature->getAnimation()->play("ok");
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "ok");
}

TEST_F(ArmatureDataManagerTest, NumbersBeyondTheirRangeAreClamped) {
    // JSON numbers are read as doubles here, which can be far larger than a float or an int. In
    // C++ converting such a value directly is undefined, so it must be limited first: 3e9, for
    // example, becomes 2147483647.
    assets_.write("big.ExportJson", R"({ "armatures": [ { "name": "big",
        "bones": [ { "name": "body", "x": 1e300, "z": 1e20, "displayIndex": -1e20 } ],
        "movements": [ { "name": "long", "frames": 1e20, "durationTo": 3e9,
                         "bones": { "body": [ { "frame": 2.6, "rotation": -1e300 } ] } } ] } ] })");
    ASSERT_TRUE(manager_->addArmatureFileInfo("big.ExportJson"));
    auto big = manager_->getArmatureData("big");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->bones.size(), 1u);
    EXPECT_EQ(big->bones[0].position.x, std::numeric_limits<float>::max());
    EXPECT_EQ(big->bones[0].z, std::numeric_limits<int>::max());
    EXPECT_EQ(big->bones[0].displayIndex, std::numeric_limits<int>::min());
    ASSERT_EQ(big->movements.size(), 1u);
    EXPECT_EQ(big->movements[0].frames, std::numeric_limits<int>::max());
    EXPECT_EQ(big->movements[0].durationTo, std::numeric_limits<int>::max());
    ASSERT_EQ(big->movements[0].boneKeys[0].size(), 1u);
    // 2.6 becomes 3, where simply cutting off the fraction would give 2.
    EXPECT_EQ(big->movements[0].boneKeys[0][0].frame, 3) << "frames round to the nearest";
    EXPECT_EQ(big->movements[0].boneKeys[0][0].pose.rotation, -std::numeric_limits<float>::max());
}

TEST_F(ArmatureDataManagerTest, PicturesAreFoundNextToTheFileFirstThenThroughSearchPaths) {
    assets_.write("Bull/bull.ExportJson", R"({ "armatures": [ { "name": "bull", "bones": [
        { "name": "head", "displays": [ { "image": "head.png" } ] },
        { "name": "horn", "displays": [ { "image": "horn.png" } ] } ] } ] })");
    // The two head pictures differ in size, so the size of the loaded one tells which file was
    // taken. The horn exists only in the shared folder.
    assets_.picture("Bull/head.png", 30, 20);
    assets_.picture("shared/head.png", 5, 5);
    assets_.picture("shared/horn.png", 8, 6);
    // Has to be set before the file is added, because the pictures are looked up and loaded during
    // that call.
    ng::FileUtils::getInstance()->setSearchPaths({"shared/"});
    ASSERT_TRUE(manager_->addArmatureFileInfo("Bull/bull.ExportJson"));
    auto data = manager_->getArmatureData("bull");
    for (const auto& bone : data->bones) {
        // After loading, image holds the key under which the texture cache keeps the picture, so
        // this finds only pictures that are already loaded.
        EXPECT_NE(ng::TextureCache::getInstance()->getTextureForKey(bone.displays[0].image),
                  nullptr)
            << bone.name << "'s picture is loaded with the file";
    }

    Armature* bull = Armature::create("bull");
    ASSERT_NE(bull, nullptr);
    ng::Sprite* head = bull->getBone("head")->getDisplayRenderNode();
    ng::Sprite* horn = bull->getBone("horn")->getDisplayRenderNode();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(horn, nullptr);
    // 30 by 20 is the picture beside the skeleton file. The one from the search path would be 5 by
    // 5.
    EXPECT_EQ(head->getContentSize(), (ng::Size{30, 20}));
    EXPECT_EQ(horn->getContentSize(), (ng::Size{8, 6}));
}

TEST_F(ArmatureDataManagerTest, AnArmatureNameKeepsItsFirstFile) {
    installHero(assets_);
    // This "hero" has no bones, so the three bones found below can only come from the first file.
    // The clash costs the new file just that one entry: "extra" is still registered.
    assets_.write("other.ExportJson",
                  R"({ "armatures": [ { "name": "hero" }, { "name": "extra" } ] })");
    EXPECT_TRUE(manager_->addArmatureFileInfo("other.ExportJson"));
    EXPECT_EQ(manager_->getArmatureData("hero")->bones.size(), 3u);
    EXPECT_NE(manager_->getArmatureData("extra"), nullptr);
}

}  // namespace

}  // namespace nestguard
