/*
 * Checks two collectors of drawn areas. DrawnArea takes boxes that may overlap and hands back
 * disjoint ones, which are compared pixel by pixel with a plain fill of a small grid; BoxRecorder
 * takes draw calls and hands back rectangles in design points. Taking the result empties either
 * collector, which a second look confirms.
 */
#include "engine/render/DrawnArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/BoxRecorder.h"
#include "engine/render/NullRenderer.h"

namespace nestguard {

using ng::PixelBox;

namespace {

// The boxes of the cases must stay within 0 to 24, as the loops index the grid without a bounds
// check; 24 itself is fine as a right or bottom edge, which is exclusive.
constexpr int kGrid = 24;

// How many of the boxes cover each pixel of a small grid.
std::vector<int> coverage(const std::vector<PixelBox>& boxes) {
    std::vector<int> count(kGrid * kGrid, 0);
    for (const PixelBox& box : boxes) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                ++count[static_cast<std::size_t>(y * kGrid + x)];
            }
        }
    }
    return count;
}

TEST(DrawnArea, GivesBackTheSamePixelsEachCoveredOnce) {
    const struct {
        const char* what;
        std::vector<PixelBox> boxes;
    } cases[] = {
        {"nothing", {}},
        {"one box", {{2, 3, 9, 7}}},
        {"one box inside another", {{1, 1, 20, 20}, {5, 5, 8, 8}}},
        {"the same box twice", {{4, 4, 10, 10}, {4, 4, 10, 10}}},
        {"crossing", {{0, 8, 24, 12}, {10, 0, 14, 24}}},
        {"touching side by side", {{0, 0, 5, 5}, {5, 0, 9, 5}}},
        {"apart", {{0, 0, 2, 2}, {20, 20, 24, 24}}},
        {"staircase", {{0, 0, 6, 6}, {3, 3, 9, 9}, {6, 6, 12, 12}, {9, 9, 15, 15}}},
        {"empty ones among them", {{3, 3, 3, 9}, {5, 5, 9, 9}, {7, 2, 6, 4}}},
    };
    for (const auto& each : cases) {
        ng::DrawnArea area;
        std::vector<int> wanted(kGrid * kGrid, 0);
        for (const PixelBox& box : each.boxes) {
            area.add(box);
            for (int y = box.top; y < box.bottom; ++y) {
                for (int x = box.left; x < box.right; ++x) {
                    wanted[static_cast<std::size_t>(y * kGrid + x)] = 1;
                }
            }
        }
        std::vector<PixelBox> disjoint = area.takeDisjoint();
        // `wanted` holds 1 however many boxes cover a pixel, while coverage() counts, so a pixel
        // handed back twice shows as 2 and fails just as a lost one does.
        EXPECT_EQ(coverage(disjoint), wanted) << each.what;
        EXPECT_TRUE(area.isEmpty()) << each.what;
    }
}

TEST(DrawnArea, RowsOfEqualSpansBecomeOneBox) {
    ng::DrawnArea area;
    // Two boxes of the same columns, one above the other, and a third that splits no band.
    area.add({2, 0, 6, 4});
    area.add({2, 4, 6, 9});
    // Its edges at 1 and 3 fall inside the first box, but columns 3 to 5 add nothing to 2 to 6, so
    // every row from 0 to 9 has the same span.
    area.add({3, 1, 5, 3});
    std::vector<PixelBox> disjoint = area.takeDisjoint();
    ASSERT_EQ(disjoint.size(), 1u);
    EXPECT_EQ(disjoint[0].left, 2);
    EXPECT_EQ(disjoint[0].top, 0);
    EXPECT_EQ(disjoint[0].right, 6);
    EXPECT_EQ(disjoint[0].bottom, 9);
}

TEST(BoxRecorder, KeepsWholeOutputPixelsOfWhatIsDrawnAndNothingOutside) {
    // Two pixels per point, as a window of twice the design height.
    ng::NullRenderer output(200, 100, 50);
    ng::BoxRecorder recorder;
    recorder.measureFor(output);
    const ng::Vec2 partly[4] = {{10.2f, 5.3f}, {20.1f, 5.3f}, {20.1f, 9.9f}, {10.2f, 9.9f}};
    recorder.drawSolid(partly, {255, 0, 0, 255});
    const ng::Vec2 invisible[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    recorder.drawSolid(invisible, {255, 0, 0, 0});
    const ng::Vec2 beyond[4] = {{95, 40}, {130, 40}, {130, 70}, {95, 70}};
    recorder.drawSolid(beyond, {0, 0, 255, 255});
    std::vector<ng::Rect> boxes = recorder.takeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // In pixels x runs from 20.4 to 40.2, widened to 20 and 41, which is 10 to 20.5 in points; y
    // likewise grows from 10.6 and 19.8 to 10 and 20.
    EXPECT_EQ(boxes[0], (ng::Rect{10, 5, 10.5f, 5}));
    // The output is 100 by 50 points, so the right edge is cut from 130 to 100 and the far y from
    // 70 to 50.
    EXPECT_EQ(boxes[1], (ng::Rect{95, 40, 5, 10}));
    EXPECT_TRUE(recorder.takeBoxes().empty());
}

}  // namespace

}  // namespace nestguard
