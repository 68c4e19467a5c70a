/*
 * Checks which product code a mystery chest gives and how often shelf prices are in gold or
 * halved. The mapping from a percent to a code is tested directly with chosen numbers, which needs
 * no randomness. The random functions are tested by frequency after seeding the shared
 * ng::RandomSource, so each such test seeds it first and does not depend on test order. The fixed
 * results of the first chests are compared one by one.
 */
#include "game/shops/ProductDraw.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/base/RandomSource.h"

namespace nestguard {

namespace {

using Weights = std::map<int, int>;  // code -> percent

// Each chest's weights add up to 100, one for each draw from 0 to 99. The map sorts by code, so
// the order written here says nothing about which draws give which code.
const Weights kGoldWeights = {{101, 20}, {102, 20}, {103, 10}, {105, 10}, {104, 5},  {1, 5},
                              {2, 5},    {3, 5},    {4, 5},    {1001, 5}, {1005, 5}, {1006, 5}};
const Weights kDiamondWeights = {{101, 5},  {102, 5},  {103, 5}, {105, 5}, {104, 20},
                                 {1, 10},   {2, 10},   {3, 10},  {4, 10},  {1002, 5},
                                 {1003, 5}, {1004, 5}, {1005, 5}};
// Codes that only the other chest gives.
const std::vector<int> kNeverFromGold = {1002, 1003, 1004};
const std::vector<int> kNeverFromDiamond = {1001, 1006};

TEST(ProductDraw, EveryDrawFromZeroTo99GivesEachCodeItsWeight) {
    for (bool isGold : {true, false}) {
        SCOPED_TRACE(isGold ? "gold chest" : "diamond chest");
        Weights counted;
        for (int percent = 0; percent < 100; ++percent) {
            ++counted[ProductDraw::mysteryProduct(isGold, percent)];
        }
        // Comparing whole maps also catches a code that should not appear and one that is missing.
        EXPECT_EQ(counted, isGold ? kGoldWeights : kDiamondWeights);
    }
}

TEST(ProductDraw, TheLowestDrawsGoToTheLastEntries) {
    struct Case {
        bool isGold;
        int percent;
        int code;
    };
    // The count above cannot see the order of the ranges, so these rows pin their edges. For gold,
    // 1006 has weight 5 and takes draws 0 to 4, 1005 takes 5 to 9, and 101 with weight 20 takes 80
    // to 99.
    const Case cases[] = {
        {true, 0, 1006},  {true, 4, 1006},   {true, 5, 1005},  {true, 9, 1005},  {true, 10, 1001},
        {true, 14, 1001}, {true, 15, 4},     {true, 44, 105},  {true, 59, 103},  {true, 60, 102},
        {true, 79, 102},  {true, 80, 101},   {true, 99, 101},  {false, 0, 1005}, {false, 4, 1005},
        {false, 5, 1004}, {false, 19, 1002}, {false, 20, 4},   {false, 59, 1},   {false, 60, 104},
        {false, 79, 104}, {false, 80, 105},  {false, 95, 101}, {false, 99, 101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProductDraw::mysteryProduct(c.isGold, c.percent), c.code)
            << (c.isGold ? "gold " : "diamond ") << c.percent;
    }
}

TEST(ProductDraw, SeededDrawsFollowTheWeights) {
    constexpr int kDraws = 20000;
    constexpr double kTolerance = 1.5;  // percentage points, over five standard deviations
    for (bool isGold : {true, false}) {
        SCOPED_TRACE(isGold ? "gold chest" : "diamond chest");
        ng::RandomSource::getInstance().seed(20261225);
        std::map<int, int> counted;
        for (int i = 0; i < kDraws; ++i) {
            ++counted[ProductDraw::randMysteryProduct(isGold)];
        }
        const Weights& weights = isGold ? kGoldWeights : kDiamondWeights;
        for (const auto& [code, percent] : weights) {
            // Indexing adds a zero entry for a code that was never drawn. That still fails,
            // because the smallest weight is 5 and the tolerance 1.5.
            EXPECT_NEAR(100.0 * counted[code] / kDraws, percent, kTolerance) << "code " << code;
        }
        for (int never : isGold ? kNeverFromGold : kNeverFromDiamond) {
            EXPECT_EQ(counted.count(never), 0u) << "code " << never;
        }
        // All weighted codes are in the map by now, so a larger size means a code outside the
        // table was drawn.
        EXPECT_EQ(counted.size(), weights.size());
    }
}

TEST(ProductDraw, TheSameSeedGivesTheSameDraws) {
    auto drawTen = [] {
        // Seeding inside the lambda restarts the sequence on each call. Even rounds draw from the
        // gold chest and odd ones from the diamond chest.
        ng::RandomSource::getInstance().seed(7);
        std::vector<int> codes;
        for (int i = 0; i < 10; ++i) {
            codes.push_back(ProductDraw::randMysteryProduct(i % 2 == 0));
        }
        return codes;
    };
    EXPECT_EQ(drawTen(), drawTen());
}

TEST(ProductDraw, TheFirstElevenChestsOfEachKindAreFixed) {
    const std::vector<int> gold = {101, 1, 105, 1, 101, 1, 105, 1, 1, 105, 101};
    const std::vector<int> diamond = {1, 1, 101, 1, 2, 1, 1, 1, 2, 105, 2};
    for (int opened = 0; opened < 11; ++opened) {
        EXPECT_EQ(ProductDraw::firstChestProduct(true, opened), gold[opened]) << opened;
        EXPECT_EQ(ProductDraw::firstChestProduct(false, opened), diamond[opened]) << opened;
    }
    // The count of chests already opened starts at 0, so 10 is the last fixed one and 11 the first
    // without a fixed product. A negative count has none either.
    for (int opened : {11, 12, 500, -1}) {
        EXPECT_EQ(ProductDraw::firstChestProduct(true, opened), std::nullopt) << opened;
        EXPECT_EQ(ProductDraw::firstChestProduct(false, opened), std::nullopt) << opened;
    }
}

TEST(ProductDraw, ShelfPricesAreInGoldFortyAndHalvedTwentyTimesInAHundred) {
    constexpr int kDraws = 20000;
    ng::RandomSource::getInstance().seed(99);
    int inGold = 0;
    int halved = 0;
    for (int i = 0; i < kDraws; ++i) {
        inGold += ProductDraw::randIsGold() ? 1 : 0;
        halved += ProductDraw::randIsDiscount() ? 1 : 0;
    }
    // At 40 percent one standard deviation is about 0.35 points, so 1.5 allows a little over four.
    EXPECT_NEAR(100.0 * inGold / kDraws, 40, 1.5);
    EXPECT_NEAR(100.0 * halved / kDraws, 20, 1.5);
}

}  // namespace

}  // namespace nestguard
