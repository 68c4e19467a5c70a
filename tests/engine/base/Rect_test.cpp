#include "engine/base/Rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nestguard {

using ng::Rect;
using ng::Vec2;

namespace {

// Every edge and corner of a rectangle belongs to it. The battle counts on that: a bullet
// exactly on the field's edge is kept, a touch on the pause button's right or top edge opens
// the pause, and a monster whose box only touches an egg's box reaches the egg.
TEST(RectTest, ContainsItsInsideAndAllFourEdges) {
    const Rect box(10, 20, 30, 40);  // x 10..40, y 20..60
    struct Case {
        const char* what;
        Rect rect;
        Vec2 point;
        bool inside;
    } const cases[] = {
        {"inside", box, {25, 40}, true},
        {"left edge", box, {10, 40}, true},
        {"right edge", box, {40, 40}, true},
        {"bottom edge", box, {25, 20}, true},
        {"top edge", box, {25, 60}, true},
        {"bottom-left corner", box, {10, 20}, true},
        {"top-right corner", box, {40, 60}, true},
        {"just left", box, {9.999f, 40}, false},
        {"just right", box, {40.001f, 40}, false},
        {"just below", box, {25, 19.999f}, false},
        {"just above", box, {25, 60.001f}, false},
        {"far away", box, {-100, 500}, false},
        {"not a number", box, {NAN, 40}, false},
        {"a point rectangle holds its point", Rect(5, 5, 0, 0), {5, 5}, true},
        {"and nothing beside it", Rect(5, 5, 0, 0), {5.001f, 5}, false},
        {"a negative width holds nothing", Rect(10, 20, -5, 10), {8, 25}, false},
        {"not even its origin", Rect(10, 20, -5, 10), {10, 25}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.containsPoint(c.point), c.inside) << c.what;
    }
}

// Overlap is symmetric and edges count: rectangles that share only an edge or a corner meet.
TEST(RectTest, MeetsWhatOverlapsOrTouchesIt) {
    const Rect box(0, 0, 10, 10);
    struct Case {
        const char* what;
        Rect other;
        bool meets;
    } const cases[] = {
        {"overlapping", {5, 5, 10, 10}, true},
        {"inside", {2, 2, 3, 3}, true},
        {"around", {-5, -5, 20, 20}, true},
        {"the same", box, true},
        {"touching the right edge", {10, 0, 5, 10}, true},
        {"touching the top edge", {0, 10, 10, 5}, true},
        {"touching the left edge", {-5, 0, 5, 10}, true},
        {"touching the bottom edge", {0, -5, 10, 5}, true},
        {"touching a corner", {10, 10, 5, 5}, true},
        {"a point on the edge", {10, 5, 0, 0}, true},
        {"a hair to the right", {10.001f, 0, 5, 10}, false},
        {"above", {0, 10.5f, 10, 5}, false},
        {"beside and above", {12, 12, 3, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.intersectsRect(c.other), c.meets) << c.what;
        EXPECT_EQ(c.other.intersectsRect(box), c.meets) << c.what << " (the other way)";
    }
}

TEST(RectTest, EdgesMiddlesAndUnion) {
    const Rect box(10, 20, 30, 40);
    EXPECT_EQ(box.getMinX(), 10);
    EXPECT_EQ(box.getMidX(), 25);
    EXPECT_EQ(box.getMaxX(), 40);
    EXPECT_EQ(box.getMinY(), 20);
    EXPECT_EQ(box.getMidY(), 40);
    EXPECT_EQ(box.getMaxY(), 60);

    struct Case {
        const char* what;
        Rect a;
        Rect b;
        Rect both;
    } const cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 5, 5, 20}, {0, 0, 25, 25}},
        {"one inside the other", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {"itself", box, box, box},
        {"with a point", {0, 0, 10, 10}, {-5, 15, 0, 0}, {-5, 0, 15, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.unionWithRect(c.b), c.both) << c.what;
        EXPECT_EQ(c.b.unionWithRect(c.a), c.both) << c.what << " (the other way)";
    }
}

}  // namespace

}  // namespace nestguard
