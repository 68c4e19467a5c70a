/*
 * Checks a seeded generator of whole numbers and fractions from three sides: one seed repeats its
 * sequence, a given seed's draws match pinned numbers, and large samples spread evenly over their
 * range. Each draw moves the generator on, so the expected values depend on the order of calls
 * after a seed. The large samples are seeded too, which makes their counts repeatable.
 */
#include "engine/base/RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nestguard {

using ng::RandomSource;

namespace {

// Takes the generator by reference, so the caller's own sequence moves on and a second call
// continues where the first stopped.
std::vector<int> drawBelow(RandomSource& random, int bound, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.below(bound));
    }
    return draws;
}

TEST(RandomSourceTest, TheSameSeedGivesTheSameSequenceAndReseedingStartsItAgain) {
    RandomSource first;
    RandomSource second;
    first.seed(20270104);
    second.seed(20270104);
    std::vector<int> drawn = drawBelow(first, 1000, 50);
    EXPECT_EQ(drawn, drawBelow(second, 1000, 50));
    EXPECT_EQ(first.getSeed(), 20270104);

    first.seed(20270104);
    EXPECT_EQ(drawBelow(first, 1000, 50), drawn);
    first.seed(20270105);
    EXPECT_NE(drawBelow(first, 1000, 50), drawn);
}

// A seed's draws are fixed numbers, the same with every standard library (the browser build's
// included) and compiler version, so that a pinned log or a recording plays alike everywhere.
// They change only with the way ranges are cut, which re-pins every such log.
TEST(RandomSourceTest, ASeedsDrawsAreTheSameInEveryBuild) {
    struct Case {
        int bound;
        std::vector<int> draws;
    } const cases[] = {
        {2, {1, 1, 0, 1, 0}},
        {3, {0, 2, 2, 0, 2}},
        {100, {75, 59, 39, 30, 83}},
        {1000000, {304005, 995261, 993652, 866542, 267611}},
    };
    // One generator runs through all the cases, so each row depends on the rows before it: the row
    // for 3 starts at the sixth draw after the seed, and the fractions follow twenty draws.
    // Adding, removing or moving a row shifts the numbers after it.
    RandomSource random;
    random.seed(7);
    for (const Case& c : cases) {
        EXPECT_EQ(drawBelow(random, c.bound, 5), c.draws) << "below " << c.bound;
    }
    EXPECT_DOUBLE_EQ(random.fraction(), 0.62056157557285185);
    EXPECT_DOUBLE_EQ(random.fraction(), 0.29231948960900056);
}

TEST(RandomSourceTest, AFreshSourceStartsFromSeedZero) {
    RandomSource fresh;
    RandomSource seeded;
    seeded.seed(0);
    EXPECT_EQ(fresh.getSeed(), 0);
    EXPECT_EQ(drawBelow(fresh, 100, 20), drawBelow(seeded, 100, 20));
}

// Every value of the range comes up about equally often, also for ranges that do not divide
// the engine's (3, 10, 100, 360).
TEST(RandomSourceTest, BelowDrawsEveryValueOfTheRangeEquallyOften) {
    const int bounds[] = {1, 2, 3, 10, 100, 360};
    constexpr int kDrawsPerValue = 2000;
    for (int bound : bounds) {
        RandomSource random;
        random.seed(bound);
        std::vector<int> counts(static_cast<std::size_t>(bound), 0);
        for (int draw : drawBelow(random, bound, bound * kDrawsPerValue)) {
            ASSERT_GE(draw, 0) << bound;
            ASSERT_LT(draw, bound) << bound;
            ++counts[static_cast<std::size_t>(draw)];
        }
        double p = 1.0 / bound;
        // The standard deviation of a binomial count: for bound 2 it is sqrt(4000 * 0.5 * 0.5),
        // about 31.6, so a count may lie about 158 from 2000. For bound 1 it is zero, and only the
        // 1e-9 is left as tolerance.
        double sigma = std::sqrt(bound * kDrawsPerValue * p * (1 - p));
        for (int value = 0; value < bound; ++value) {
            EXPECT_NEAR(counts[static_cast<std::size_t>(value)], kDrawsPerValue, 5 * sigma + 1e-9)
                << "value " << value << " below " << bound;
        }
    }
}

TEST(RandomSourceTest, BelowAnEmptyRangeIsZero) {
    RandomSource random;
    for (int bound : {0, -1, -100}) {
        EXPECT_EQ(random.below(bound), 0) << bound;
    }
}

TEST(RandomSourceTest, FractionsFillTheHalfOpenUnitInterval) {
    RandomSource random;
    random.seed(7);
    constexpr int kDraws = 20000;
    constexpr int kBins = 10;
    std::vector<int> counts(kBins, 0);
    for (int i = 0; i < kDraws; ++i) {
        double r = random.fraction();
        ASSERT_GE(r, 0.0);
        // Has to hold before the count below: a fraction of 1.0 would give bin 10, past the end of
        // the ten counts.
        ASSERT_LT(r, 1.0);
        ++counts[static_cast<std::size_t>(r * kBins)];
    }
    double sigma = std::sqrt(kDraws * 0.1 * 0.9);
    for (int bin = 0; bin < kBins; ++bin) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(bin)], kDraws / kBins, 5 * sigma) << bin;
    }
}

}  // namespace

}  // namespace nestguard
