/*
 * Checks how pictures travel from disk into the shared texture cache and what the textures then
 * report. The tests write pictures into a scratch asset folder, load them by name and read sizes,
 * pixels and logs back. Loading takes the size alone and pixels are decoded at the first read, so
 * the order of the checks matters wherever decoding is tested.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::TextureCache;
using rendertest::kBlue;
using rendertest::kRed;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    ScratchFolder folder{ScratchFolder::kAssets};
    // The cache is one instance for the whole process, so each test here loads pictures under
    // names of its own.
    TextureCache& cache = *TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsPicturesOnceWithTheirSizeAndStoredOrder) {
    // Two colours make the row order visible; a picture of one colour would pass either way up.
    folder.picture("pics/egg.png", 30, 20, kRed, kBlue);
    auto texture = cache.addImage("pics/egg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 30);
    EXPECT_EQ(texture->getPixelsHigh(), 20);
    EXPECT_EQ(texture->getContentSize(), (ng::Size{30, 20}));
    EXPECT_EQ(texture->getName(), "pics/egg.png");
    // Rows are kept top down, as the file stores them.
    EXPECT_EQ(texture->pixelAt(0, 0), kBlue);
    EXPECT_EQ(texture->pixelAt(29, 19), kRed);
    // Columns run from 0 to 29, so x = 30 is one past the edge and must read as transparent black.
    EXPECT_EQ(texture->pixelAt(30, 0), (ng::Color4B{0, 0, 0, 0}));
    EXPECT_EQ(cache.addImage("pics/egg.png"), texture);
    EXPECT_EQ(cache.getTextureForKey("pics/egg.png"), texture);
}

TEST_F(TextureCacheTest, ResolvesThroughTheSearchPaths) {
    folder.picture("ui/button.png", 4, 4, kRed);
    // Nothing was written under publish/, so the lookup has to go on to the second path.
    ng::FileUtils::getInstance()->setSearchPaths({"publish/", "ui/"});
    auto texture = cache.addImage("button.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesAreNullAndLoggedOnce) {
    folder.write("broken.png", "not a picture");
    for (const char* name : {"nowhere.png", "broken.png"}) {
        // Capturing anew for each name makes the single newline below cover both failed loads of
        // that name: the second must stay silent.
        testing::internal::CaptureStderr();
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_EQ(cache.addImage(name), nullptr);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.getTextureForKey("nowhere.png"), nullptr);
}

TEST_F(TextureCacheTest, MeasuresPicturesAtLoadAndDecodesThemWhenFirstRead) {
    folder.picture("read.png", 5, 3, kRed);
    folder.picture("drawn.png", 2, 2, kBlue);
    auto read = cache.addImage("read.png");
    auto drawn = cache.addImage("drawn.png");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(read->getContentSize(), (ng::Size{5, 3}));
    // This has to come before pixelAt, which triggers the decoding; asking for the size must not.
    EXPECT_FALSE(read->isDecoded());
    EXPECT_EQ(read->pixelAt(4, 2), kRed);
    EXPECT_TRUE(read->isDecoded());
    EXPECT_FALSE(drawn->isDecoded());
    cache.decodeAll();
    EXPECT_TRUE(drawn->isDecoded());
    EXPECT_EQ(drawn->pixelAt(0, 0), kBlue);
}

TEST_F(TextureCacheTest, APictureWhosePixelsCannotBeDecodedDrawsNothingAndIsLoggedOnce) {
    folder.picture("whole.png", 8, 6, kRed);
    std::ifstream file(folder / "whole.png", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The header and the closing chunk survive; the compressed pixels between are garbage.
    constexpr std::size_t kHeader = 33;
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 in all, and ends with a
    // 12-byte IEND chunk. The sizes are unsigned, so the subtraction below needs a file of at
    // least 45 bytes.
    constexpr std::size_t kClosing = 12;
    std::string garbage(bytes.size() - kHeader - kClosing, '\xff');
    folder.write("cut.png",
                 bytes.substr(0, kHeader) + garbage + bytes.substr(bytes.size() - kClosing));
    auto cut = cache.addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getContentSize(), (ng::Size{8, 6}));
    // Capture starts after the load, which succeeds from the intact header, so the log holds what
    // the three reads below cause.
    testing::internal::CaptureStderr();
    EXPECT_EQ(cut->getSurface(), nullptr);
    EXPECT_EQ(cut->pixelAt(0, 0), (ng::Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(cut->isOpaque());
    // Logged once, however often it is drawn or read (the decoder may add a line of its own).
    std::string log = testing::internal::GetCapturedStderr();
    std::string line = "picture cut.png";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // Equal first and last positions mean one occurrence, but two npos results would be equal too,
    // hence the check before.
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

TEST_F(TextureCacheTest, ForgetsOnlyPicturesNobodyHolds) {
    folder.picture("kept.png", 2, 2, kRed);
    folder.picture("dropped.png", 2, 2, kRed);
    auto kept = cache.addImage("kept.png");
    // The returned pointer is dropped at once, leaving the cache as the sole holder, while kept
    // still holds the other picture.
    cache.addImage("dropped.png");
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
    EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);
}

TEST(Texture, SavesWhatItHoldsAndRefusesPixelsOfAnotherSize) {
    ScratchFolder folder{ScratchFolder::kAssets};
    folder.picture("a.png", 6, 4, kRed, kBlue);
    auto texture = TextureCache::getInstance()->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    std::string copy = (folder.path() / "copy.png").string();
    ASSERT_TRUE(texture->savePng(copy));
    SDL_Surface* reread = IMG_Load(copy.c_str());
    ASSERT_NE(reread, nullptr);
    auto again = ng::Texture::fromSurface(reread, "copy");
    EXPECT_EQ(again->pixelAt(0, 0), kBlue);
    EXPECT_EQ(again->pixelAt(5, 3), kRed);

    // A new surface is zeroed, so had these 3x3 pixels been accepted by the 6x4 texture, (0, 0)
    // would no longer be blue.
    texture->replacePixels(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32), 0);
    EXPECT_EQ(texture->pixelAt(0, 0), kBlue);
    EXPECT_EQ(ng::Texture::fromSurface(nullptr), nullptr);
}

}  // namespace

}  // namespace nestguard
