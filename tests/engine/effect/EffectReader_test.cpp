/*
 * Checks how effect files are found, parsed, defaulted, refused and cached. Each test writes JSON
 * into a scratch assets folder and asks the reader either for the parsed data with load or for a
 * ready node with createEffect. Names are given without ".json". The reader is shared and
 * remembers what it has parsed, so the fixture empties it before and after each test.
 */
#include "engine/effect/EffectReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/store/FileUtils.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::EffectAnimation;
using ng::EffectReader;

namespace {

class EffectReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reader_->removeAll();
    }
    void TearDown() override {
        reader_->removeAll();
        EngineTest::TearDown();
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    EffectReader* reader_ = EffectReader::getInstance();
};

TEST_F(EffectReaderTest, ReadsAllFieldsAndResolvesPicturesNextToTheFile) {
    // The third picture is never written. A picture found next to the file gets its full path,
    // while one that is not there keeps the name as given.
    assets_.write("effect/baozha.json", R"({ "name": "boom", "frameRate": 12, "loop": true,
        "removeAtEnd": true, "frames": [ "b1.png", "b2.png", "elsewhere.png" ] })");
    assets_.picture("effect/b1.png", 4, 4);
    assets_.picture("effect/b2.png", 4, 4);
    auto data = reader_->load("effect/baozha");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "boom");
    EXPECT_EQ(data->frameRate, 12);
    EXPECT_TRUE(data->loop);
    EXPECT_TRUE(data->removeAtEnd);
    ASSERT_EQ(data->frames.size(), 3u);
    // Compared as paths rather than strings, so a different separator style does not count as a
    // difference.
    EXPECT_EQ(std::filesystem::path(data->frames[0]),
              std::filesystem::path(assets_.path() / "effect/b1.png"));
    EXPECT_EQ(data->frames[2], "elsewhere.png") << "left to the search paths";
    EXPECT_NE(ng::TextureCache::getInstance()->getTextureForKey(data->frames[1]), nullptr)
        << "pictures are loaded with the file";
    // Three pictures at 12 per second last 3 / 12 = 0.25 s.
    EXPECT_FLOAT_EQ(data->duration(), 0.25f);
}

TEST_F(EffectReaderTest, FindsTheFileThroughTheSearchPathsEvenBesideAFolderOfTheSameName) {
    // The pictures of "lightning" live in a folder called "lightning" next to its file.
    assets_.write("effect/thunder/lightning.json", R"({ "frames": [ "lightning/l1.png" ] })");
    assets_.picture("effect/thunder/lightning/l1.png", 6, 30);
    // With these paths the bare name "lightning" matches a folder in "effect/thunder/", so the
    // lookup must go by the name with its extension to reach the file.
    ng::FileUtils::getInstance()->setSearchPaths({"effect/", "effect/thunder/"});
    EffectAnimation* effect = reader_->createEffect("lightning");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getEffectData().name, "lightning") << "named after the file by default";
    EXPECT_EQ(effect->getContentSize(), (ng::Size{6, 30}));
}

TEST_F(EffectReaderTest, DefaultsForOptionalFields) {
    // The picture p.png does not exist, yet the file loads: a missing picture alone does not make
    // the reader refuse it. The rate and the loop flag are present but unusable, one by value and
    // one by type.
    assets_.write("plain.json", R"({ "frames": [ "p.png" ], "frameRate": -5, "loop": "yes" })");
    auto data = reader_->load("plain");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->frameRate, 30) << "a rate of 0 or less is not usable";
    EXPECT_FALSE(data->loop) << "a field of the wrong type keeps its default";
    EXPECT_FALSE(data->removeAtEnd);
}

TEST_F(EffectReaderTest, AFrameRateBeyondTheFloatRangeIsClamped) {
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The rate stops at
    // that limit, and two pictures divided by it give a tiny but finite duration.
    assets_.write("fast.json", R"({ "frames": [ "p.png", "q.png" ], "frameRate": 1e300 })");
    auto data = reader_->load("fast");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->frameRate, std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(data->duration()));
}

// A file is refused when no usable picture name is left, be it through broken JSON, a wrong shape
// or a list without strings. Each case's name doubles as its file name, so the cases cannot hit
// one another's cached entries.
TEST_F(EffectReaderTest, MissingOrBrokenFilesGiveNull) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", R"({ "frames": [ "a.png" )"},
        {"no frames", R"({ "frameRate": 10 })"},
        {"empty frames", R"({ "frames": [] })"},
        {"frames not pictures", R"({ "frames": [ 1, {}, null ] })"},
        {"frames not a list", R"({ "frames": "a.png" })"},
        {"not an object", R"([ "a.png" ])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr) {
            assets_.write(std::string("bad/") + c.name + ".json", c.text);
        }
        EXPECT_EQ(reader_->createEffect(std::string("bad/") + c.name), nullptr);
    }
    // A failure is not remembered: once the file is there it loads.
    assets_.write("bad/missing.json", R"({ "frames": [ "a.png" ] })");
    EXPECT_NE(reader_->createEffect("bad/missing"), nullptr);
}

TEST_F(EffectReaderTest, ReadingOnceKeepsTheFileAndADiscardedEffectIsFreed) {
    assets_.write("effect/baozha.json", R"({ "frames": [ "b1.png" ] })");
    // Counted before the owner and the effect exist. Only the pool holds those two, so clearing it
    // must bring the count back here; a reader that kept the effect or its owner would leave it
    // higher.
    std::size_t before = ng::Ref::liveCount();
    ng::Node* owner = ng::Node::create();
    EXPECT_NE(reader_->createEffect("effect/baozha", owner), nullptr);
    ng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(ng::Ref::liveCount(), before) << "nothing kept but the parsed file";

    // With the file gone, the loads below can succeed only from memory.
    std::filesystem::remove(assets_.path() / "effect/baozha.json");
    auto first = reader_->load("effect/baozha");
    ASSERT_NE(first, nullptr) << "served from the cache";
    // Compares the pointers, so both callers share one parsed object rather than equal copies.
    EXPECT_EQ(reader_->load("effect/baozha"), first);
    EXPECT_NE(reader_->createEffect("effect/baozha"), nullptr);
}

}  // namespace

}  // namespace nestguard
