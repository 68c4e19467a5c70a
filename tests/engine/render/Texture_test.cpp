/*
 * Checks how pictures get from files into textures through the shared cache, and what a texture
 * does with its pixels. The tests write small pictures into a scratch folder, load them by
 * relative name and compare pointers to see whether the cache returned the same texture. Failures
 * are judged by a null result and by the number of lines logged.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::TextureCache;
using rendertest::kBlue;
using rendertest::kRed;

namespace {

// Each test gets a new fixture and so a ScratchFolder of its own, while the cache is the one
// instance shared by the whole process.
class TextureCacheTest : public ::testing::Test {
protected:
    ScratchFolder folder{ScratchFolder::kAssets};
    TextureCache& cache = *TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsPicturesOnceWithTheirSizeAndStoredOrder) {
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
    // Column 30 is one past the last; reading outside the picture gives transparent black.
    EXPECT_EQ(texture->pixelAt(30, 0), (ng::Color4B{0, 0, 0, 0}));
    EXPECT_EQ(cache.addImage("pics/egg.png"), texture);
    EXPECT_EQ(cache.getTextureForKey("pics/egg.png"), texture);
}

TEST_F(TextureCacheTest, ResolvesThroughTheSearchPaths) {
    folder.picture("ui/button.png", 4, 4, kRed);
    // The picture lies only under the second path, so a miss in the first must not end the search.
    ng::FileUtils::getInstance()->setSearchPaths({"publish/", "ui/"});
    auto texture = cache.addImage("button.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesAreNullAndLoggedOnce) {
    folder.write("broken.png", "not a picture");
    for (const char* name : {"nowhere.png", "broken.png"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_EQ(cache.addImage(name), nullptr);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(name), std::string::npos) << log;
        // Two failed requests may log one line between them, so the second has to be answered from
        // a remembered failure.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    EXPECT_EQ(cache.addImage(""), nullptr);
    // A remembered failure does not count as a cached texture.
    EXPECT_EQ(cache.getTextureForKey("nowhere.png"), nullptr);
}

TEST_F(TextureCacheTest, ForgetsOnlyPicturesNobodyHolds) {
    folder.picture("kept.png", 2, 2, kRed);
    folder.picture("dropped.png", 2, 2, kRed);
    auto kept = cache.addImage("kept.png");
    // The result is dropped at once, which leaves the cache as the only holder; `kept` is still
    // held by the test.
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
    // Colours at opposite corners show that saving and reading back keeps the row and column
    // order.
    EXPECT_EQ(again->pixelAt(0, 0), kBlue);
    EXPECT_EQ(again->pixelAt(5, 3), kRed);

    // A 3 x 3 surface does not fit the 6 x 4 texture, so the call must leave the old pixels in
    // place.
    texture->replacePixels(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32), 0);
    EXPECT_EQ(texture->pixelAt(0, 0), kBlue);
    EXPECT_EQ(ng::Texture::fromSurface(nullptr), nullptr);
}

}  // namespace

}  // namespace nestguard
