/*
 * Checks BoxGrid by comparing its answers with a plain scan of the same boxes. The first test
 * feeds random boxes and queries to both and demands equal lists, and the second builds one grid
 * three times to see that old boxes are gone. A grid is built before it is queried, and query
 * writes box indices into a vector that the caller passes in and may reuse.
 */
#include "game/battle/BoxGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace nestguard {

namespace {

// Scans from index 0 upwards, so the list is ascending and free of repeats. Comparing whole
// vectors holds the grid to that order too, even for a box that lies in several cells.
std::vector<int> everyOverlap(const std::vector<ng::Rect>& boxes, const ng::Rect& query) {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (boxes[static_cast<std::size_t>(i)].intersectsRect(query)) {
            found.push_back(i);
        }
    }
    return found;
}

TEST(BoxGrid, FindsExactlyTheOverlapsATestOfEveryBoxFinds) {
    // Boxes of every size, many far outside the grid's area and some on cell borders.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-1500, 2500);
    std::uniform_real_distribution<float> size(0, 400);
    std::vector<ng::Rect> boxes;
    for (int i = 0; i < 400; ++i) {
        boxes.push_back({place(random), place(random), size(random), size(random)});
    }
    boxes.push_back({128, 128, 0, 0});                // a point on a cell corner
    boxes.push_back({-1e30f, -1e30f, 2e30f, 2e30f});  // covers everything
    BoxGrid grid({0, 0, 1024, 640}, 128);
    grid.build(boxes);

    std::vector<int> found;
    for (int q = 0; q < 300; ++q) {
        ng::Rect query{place(random), place(random), size(random), size(random)};
        grid.query(query, found);
        ASSERT_EQ(found, everyOverlap(boxes, query)) << "query " << q;
    }
    grid.query({0, 0, 128, 128}, found);  // shares only its corner with the point box
    EXPECT_EQ(found, everyOverlap(boxes, {0, 0, 128, 128}));
}

TEST(BoxGrid, RebuildForgetsTheOldBoxes) {
    BoxGrid grid({0, 0, 512, 512}, 64);
    std::vector<int> found;
    grid.build({{10, 10, 5, 5}, {100, 100, 5, 5}});
    grid.query({0, 0, 200, 200}, found);
    EXPECT_EQ(found, (std::vector<int>{0, 1}));

    grid.build({{300, 300, 5, 5}});
    grid.query({0, 0, 200, 200}, found);
    EXPECT_TRUE(found.empty());
    grid.query({290, 290, 20, 20}, found);
    EXPECT_EQ(found, (std::vector<int>{0}));

    // Building from no boxes must also clear the grid, even for a query larger than its area.
    grid.build({});
    grid.query({-1000, -1000, 3000, 3000}, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace

}  // namespace nestguard
