/*
 * Checks the battle's geometry functions against tables of known results, with no fixture and no
 * shared state beyond a constant screen rectangle. The first tests follow an edge point: a clock
 * hour becomes an angle, the angle a point on the field's edge, and a distance from the middle
 * moves it along its line. The later ones go from two segments, through a segment and a box, to a
 * lazer beam made of three lines. Touching and zero-length cases are included because the answer
 * changes there.
 */
#include "game/battle/BattleGeometry.h"
#include "support/Vec2Near.h"

#include <gtest/gtest.h>

namespace nestguard {

namespace {

constexpr ng::Rect kScreen{0, 0, 1136, 640};

// degrees holds the whole-degree result of clockToRad, which does not return radians.
struct ClockCase {
    float hour;
    int degrees;
    ng::Vec2 point;  // on the 1136 x 640 screen
};

// The angle is 225 - 30 * hour cut to a whole number, so 7.55 gives 225 - 226.5 = -1.5 and then
// -1. Negative angles are left as they are until bornPointOnEdge wraps them.
TEST(BattleGeometry, ClockHoursLieOnTheScreenEdge) {
    const ClockCase cases[] = {
        {0, 225, {568, 640}},      // top centre
        {3, 135, {1136, 320}},     // right centre
        {6, 45, {568, 0}},         // bottom centre
        {9, -45, {0, 320}},        // left centre
        {1.5f, 180, {1136, 640}},  // the four corners
        {4.5f, 90, {1136, 0}},
        {7.5f, 0, {0, 0}},
        {10.5f, -90, {0, 640}},
        {8, -15, {0, 640.0f / 6}},      // 345 degrees: low on the left edge
        {12, -135, {568, 640}},         // a full turn is hour 0 again
        {7.55f, -1, {0, 640.0f / 90}},  // -1.5 truncates toward zero, not down to -2
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(clockToRad(c.hour), c.degrees);
        EXPECT_THAT(bornPointOnEdge(clockToRad(c.hour), kScreen), Vec2Near(c.point));
    }
}

// Degrees run counter-clockwise from the bottom left corner with 90 for each side, spread evenly
// along it whatever its length: 89 lies 89/90 of the way along the bottom. Values outside one turn
// count as their equal within it, so -450 + 720 = 270 is the top left corner.
TEST(BattleGeometry, EdgeAnglesWrapAndRunRoundTheScreen) {
    struct Case {
        int degrees;
        ng::Vec2 point;
    } const cases[] = {
        {0, {0, 0}},
        {89, {1136 * 89 / 90.0f, 0}},
        {90, {1136, 0}},
        {179, {1136, 640 * 89 / 90.0f}},
        {180, {1136, 640}},
        {270, {0, 640}},
        {359, {0, 640 / 90.0f}},
        {360, {0, 0}},
        {540, {1136, 640}},
        {-450, {0, 640}},
        {-720, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_THAT(bornPointOnEdge(c.degrees, kScreen), Vec2Near(c.point));
    }
}

TEST(BattleGeometry, AFieldAwayFromTheOriginHasItsPointsOnItsOwnEdge) {
    // kScreen starts at (0, 0) and can't show whether the rectangle's origin is added. Here 135
    // degrees is halfway up the right side: x = 100 + 800 and y = 50 + 400 / 2.
    constexpr ng::Rect kInset{100, 50, 800, 400};
    struct Case {
        int degrees;
        ng::Vec2 point;
    } const cases[] = {
        {0, {100, 50}},     // bottom left
        {45, {500, 50}},    // bottom centre
        {135, {900, 250}},  // right centre
        {225, {500, 450}},  // top centre
        {315, {100, 250}},  // left centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        ng::Vec2 p = bornPointOnEdge(c.degrees, kInset);
        EXPECT_NEAR(p.x, c.point.x, 1e-3);
        EXPECT_NEAR(p.y, c.point.y, 1e-3);
    }
}

TEST(BattleGeometry, DistancePlacesOnTheLineFromTheMiddle) {
    ng::Vec2 middle{568, 320};
    EXPECT_THAT(placeAtDistance({568, 640}, middle, 100), Vec2Near({568, 420}));

    ng::Vec2 corner = placeAtDistance({1136, 640}, middle, 200);
    EXPECT_NEAR(corner.distance(middle), 200, 1e-3);
    EXPECT_NEAR((corner.y - middle.y) / (corner.x - middle.x), 320.0f / 568, 1e-4);

    // Farther than the edge point: still on the same line, beyond it.
    EXPECT_THAT(placeAtDistance({1136, 320}, middle, 1000), Vec2Near({1568, 320}));
}

// Segments a-b and c-d, and whether they meet. The box test uses a and b only and leaves c and d
// empty.
struct SegmentCase {
    const char* what;
    ng::Vec2 a, b, c, d;
    bool meet;
};

TEST(BattleGeometry, SegmentsMeetWhenTheyCrossOrTouch) {
    const SegmentCase cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"crossing lines, segments short of it", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false},
        {"parallel, apart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"same line, overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
        {"same line, one inside the other", {0, 0}, {10, 0}, {2, 0}, {3, 0}, true},
        {"same line, apart", {0, 0}, {10, 0}, {11, 0}, {15, 0}, false},
        {"same line, sharing an end", {0, 0}, {10, 0}, {10, 0}, {15, 0}, true},
        {"end on the other's middle", {5, 0}, {5, 5}, {0, 0}, {10, 0}, true},
        {"end just short of the other", {5, 0.01f}, {5, 5}, {0, 0}, {10, 0}, false},
        {"sharing an end at an angle", {0, 0}, {5, 5}, {5, 5}, {10, 0}, true},
        {"a point on a segment", {3, 0}, {3, 0}, {0, 0}, {10, 0}, true},
        {"a point off it", {3, 1}, {3, 1}, {0, 0}, {10, 0}, false},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer must not depend on which segment comes first or which way each one runs.
        EXPECT_EQ(segmentsMeet(c.a, c.b, c.c, c.d), c.meet);
        EXPECT_EQ(segmentsMeet(c.c, c.d, c.a, c.b), c.meet) << "swapped";
        EXPECT_EQ(segmentsMeet(c.b, c.a, c.d, c.c), c.meet) << "reversed";
    }
}

TEST(BattleGeometry, SegmentMeetsABoxOnlyAtItsEdges) {
    // The edges lie at 100 and 150 in both directions. Touching an edge counts, but a segment
    // wholly inside meets none of them.
    const ng::Rect box{100, 100, 50, 50};
    const SegmentCase cases[] = {
        {"straight through", {0, 125}, {300, 125}, {}, {}, true},
        {"wholly inside", {110, 110}, {140, 140}, {}, {}, false},
        {"from inside out", {125, 125}, {300, 125}, {}, {}, true},
        {"wholly outside", {0, 0}, {90, 90}, {}, {}, false},
        {"diagonal past a corner", {0, 190}, {190, 0}, {}, {}, false},    // x + y = 190 misses
        {"diagonal through a corner", {0, 200}, {200, 0}, {}, {}, true},  // touches (100, 100)
        {"ending on the left edge", {0, 120}, {100, 120}, {}, {}, true},
        {"ending just short", {0, 120}, {99.9f, 120}, {}, {}, false},
        {"along the bottom edge", {110, 100}, {120, 100}, {}, {}, true},
        {"parallel just below", {0, 99.9f}, {300, 99.9f}, {}, {}, false},
        {"a point on the top edge", {120, 150}, {120, 150}, {}, {}, true},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isSegmentRectIntersect(c.a, c.b, box), c.meet);
        EXPECT_EQ(isSegmentRectIntersect(c.b, c.a, box), c.meet) << "reversed";
    }
}

TEST(BattleGeometry, BeamIsThreeLinesFiftyApart) {
    // A beam along the x axis from the origin, 2000 long: lines at y = -50, 0 and 50.
    const ng::Vec2 start{0, 0};
    const ng::Vec2 end{2000, 0};
    struct Case {
        const char* what;
        ng::Rect box;
        bool plain;
        // The result with the lines carried on at both ends: boxes behind the start and 100 past
        // the end are then hit, while one at x = 3200 is still out of reach.
        bool extended;
    } const cases[] = {
        {"on the centre line", {500, -10, 40, 20}, true, true},
        {"between centre and upper line", {500, 5, 40, 40}, false, false},
        {"between centre and lower line", {500, -45, 40, 40}, false, false},
        {"across the upper line", {500, 40, 40, 20}, true, true},
        {"touching the lower line", {500, -90, 40, 40}, true, true},
        {"above every line", {500, 55, 40, 40}, false, false},
        {"wide enough to span two lines", {500, 10, 40, 45}, true, true},
        {"behind the muzzle", {-500, -10, 40, 20}, false, true},
        {"beyond the reach", {2100, -10, 40, 20}, false, true},
        {"beyond the extended reach", {3200, -10, 40, 20}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(collisionDetectionForLazer(start, end, c.box, 50, false), c.plain);
        EXPECT_EQ(collisionDetectionForLazer(start, end, c.box, 50, true), c.extended);
    }
}

TEST(BattleGeometry, SlantedBeamSideLinesArePerpendicular) {
    // A beam at 45 degrees: its side lines are 50 points off perpendicular to it, so a small box
    // centred 50 points to the left of the centre line is hit and one at 25 is not.
    ng::Vec2 start{0, 0};
    ng::Vec2 end{1000, 1000};
    ng::Vec2 alongMiddle{500, 500};
    ng::Vec2 left = ng::Vec2{-1, 1}.getNormalized();
    // The box is 10 wide, so its corners lie about 7 from its centre. At 25 off the centre line it
    // covers about 18 to 32 and clears both the line at 0 and the one at 50.
    auto boxAt = [](ng::Vec2 c) { return ng::Rect{c.x - 5, c.y - 5, 10, 10}; };
    EXPECT_TRUE(collisionDetectionForLazer(start, end, boxAt(alongMiddle + left * 50), 50, false));
    EXPECT_TRUE(collisionDetectionForLazer(start, end, boxAt(alongMiddle - left * 50), 50, false));
    EXPECT_FALSE(collisionDetectionForLazer(start, end, boxAt(alongMiddle + left * 25), 50, false));
}

TEST(BattleGeometry, MiddleHalfIsAQuarterInFromEverySide) {
    EXPECT_EQ(middleHalf({0, 0, 100, 200}), (ng::Rect{25, 50, 50, 100}));
    // A quarter of the size is added to the origin and the size is halved: -40 + 256 / 4 = 24 and
    // 10 + 200 / 4 = 60.
    EXPECT_EQ(middleHalf({-40, 10, 256, 200}), (ng::Rect{24, 60, 128, 100}));
}

}  // namespace

}  // namespace nestguard
