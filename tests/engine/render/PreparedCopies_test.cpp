/*
 * Follows the life of prepared pictures of quads in PreparedCopies. look() answers draw at the
 * first sight of a key, prepare at the second, and copy once keep() has stored a picture under it.
 * Pictures leave through beginFrame(), forgetSource() or forgetAll(), each of which returns the
 * textures let go, so the tests can check exactly which went.
 */
#include "engine/render/PreparedCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nestguard {

using ng::PreparedCopies;
using Verdict = PreparedCopies::Verdict;

namespace {

// Stand-ins for SDL's textures: only compared, never used.
SDL_Texture* fake(std::uintptr_t n) {
    return reinterpret_cast<SDL_Texture*>(n * 64);
}

// A quad of `width` pixels turned a quarter and of one texel per pixel.
ng::PixelQuad quarterTurned(ng::Vec2 at, float width) {
    // The square reaches up and to the right from `at`, which is why the first test keeps its
    // picture with the box 0, -16, 16, 0.
    return {{at, at + ng::Vec2{0, -width}, at + ng::Vec2{width, -width}, at + ng::Vec2{width, 0}},
            {{0, width}, {width, width}, {width, 0}, {0, 0}}};
}

bool contains(const std::vector<SDL_Texture*>& freed, SDL_Texture* texture) {
    return std::find(freed.begin(), freed.end(), texture) != freed.end();
}

TEST(PreparedCopies, AQuadIsPicturedTheSecondTimeItIsSeenWhereverItLands) {
    PreparedCopies copies;
    auto key = PreparedCopies::keyOf(fake(1), quarterTurned({10.25f, 20}, 16), 0xffffff);
    EXPECT_EQ(copies.look(key).verdict, Verdict::kDraw);
    // The same quad elsewhere is the same picture; another texture, size or tint is not.
    auto moved = PreparedCopies::keyOf(fake(1), quarterTurned({500.5f, 300.75f}, 16), 0xffffff);
    EXPECT_EQ(copies.look(moved).verdict, Verdict::kPrepare);
    for (const auto& other :
         {PreparedCopies::keyOf(fake(2), quarterTurned({10.25f, 20}, 16), 0xffffff),
          PreparedCopies::keyOf(fake(1), quarterTurned({10.25f, 20}, 17), 0xffffff),
          PreparedCopies::keyOf(fake(1), quarterTurned({10.25f, 20}, 16), 0x8a8a8a)}) {
        EXPECT_EQ(copies.look(other).verdict, Verdict::kDraw);
    }
    // Kept under the moved quad's key but looked up under the first one's, which works only
    // because the two keys are equal.
    copies.keep(moved, {fake(10), {0, -16, 16, 0}});
    PreparedCopies::Look look = copies.look(key);
    EXPECT_EQ(look.verdict, Verdict::kCopy);
    EXPECT_EQ(look.picture.texture, fake(10));
    EXPECT_EQ(copies.keptBytes(), 16u * 16 * 4);

    // The second texture was looked at once but never had a picture kept, so there is nothing to
    // hand back.
    EXPECT_TRUE(copies.forgetSource(fake(2)).empty());
    EXPECT_EQ(copies.forgetSource(fake(1)), std::vector<SDL_Texture*>{fake(10)});
    // Forgetting the source drops the count of sightings too: the quad starts over at draw rather
    // than at prepare.
    EXPECT_EQ(copies.look(key).verdict, Verdict::kDraw);
    EXPECT_EQ(copies.keptBytes(), 0u);
}

TEST(PreparedCopies, LetsGoOfPicturesLongUnusedOrBeyondTheBudget) {
    PreparedCopies copies;
    auto used = PreparedCopies::keyOf(fake(1), quarterTurned({0, 0}, 8), 0xffffff);
    auto unused = PreparedCopies::keyOf(fake(2), quarterTurned({0, 0}, 8), 0xffffff);
    for (const auto& key : {used, unused}) {
        copies.look(key);
        copies.look(key);
    }
    copies.keep(used, {fake(11), {0, 0, 8, 8}});
    copies.keep(unused, {fake(12), {0, 0, 8, 8}});
    std::vector<SDL_Texture*> freed;
    // Only `used` is looked at in each frame, so `unused` passes the stale limit within the loop;
    // the exact comparison below also shows that its texture is returned once, not again in later
    // frames.
    for (std::uint64_t frame = 0; frame < 2 * PreparedCopies::kStaleFrames; ++frame) {
        auto gone = copies.beginFrame();
        freed.insert(freed.end(), gone.begin(), gone.end());
        copies.look(used);
    }
    EXPECT_EQ(freed, std::vector<SDL_Texture*>{fake(12)});
    EXPECT_EQ(copies.look(used).verdict, Verdict::kCopy);

    // Two large pictures: the one used longer ago goes first.
    int side = 2048;
    auto large = PreparedCopies::keyOf(fake(3), quarterTurned({0, 0}, 9), 0xffffff);
    copies.look(large);
    copies.look(large);
    // At four bytes a pixel a picture of this size takes 16,777,216 bytes, so two of them pass the
    // budget together.
    copies.keep(large, {fake(13), {0, 0, side, side}});
    copies.beginFrame();
    // Looked at in the newer frame, the small picture is more recent than `large`, which leaves
    // `large` as the oldest.
    copies.look(used);
    auto larger = PreparedCopies::keyOf(fake(4), quarterTurned({0, 0}, 10), 0xffffff);
    copies.look(larger);
    copies.look(larger);
    copies.keep(larger, {fake(14), {0, 0, side, side}});
    // keep() itself evicts nothing, so the total may stand above the budget until the next
    // beginFrame() brings it down.
    ASSERT_GT(copies.keptBytes(), PreparedCopies::kBudgetBytes);
    freed = copies.beginFrame();
    EXPECT_TRUE(contains(freed, fake(13)));
    EXPECT_FALSE(contains(freed, fake(14)));
    EXPECT_LE(copies.keptBytes(), PreparedCopies::kBudgetBytes);
    auto all = copies.forgetAll();
    EXPECT_TRUE(contains(all, fake(11)) && contains(all, fake(14)));
    EXPECT_EQ(copies.keptBytes(), 0u);
}

}  // namespace

}  // namespace nestguard
