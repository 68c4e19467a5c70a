/*
 * Pure calculations on values, with no state kept between calls. Birth points go from clock hour
 * to angle to edge point, by clockToRad() and then bornPointOnEdge(). Beam tests build on each
 * other: the turn direction of three points decides whether two segments meet, four such tests
 * cover a box, and a beam tries up to three lines against it. beamLines() can be called once and
 * its result tested against many boxes.
 */
#include "game/battle/BattleGeometry.h"

#include <algorithm>
#include <cmath>

namespace nestguard {

namespace {

constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;
// A skill beam reaches this far behind the muzzle and beyond its 2000-point reach.
constexpr float kSkillBeamExtension = 1136;

// Sign of the turn a -> b -> c: positive counter-clockwise, 0 when the three are on one line.
int orientation(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c) {
    // For a (0, 0), b (4, 0) and c (2, 3) the cross product is 4 x 3 - 0 x 2 = 12, so the result
    // is 1. Zero is compared exactly, without a tolerance.
    float turn = (b - a).cross(c - a);
    return (turn > 0) - (turn < 0);
}

// For `p` already known to lie on the line through a and b: whether it lies between them.
bool withinBounds(ng::Vec2 a, ng::Vec2 b, ng::Vec2 p) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

}  // namespace

int clockToRad(float hour) {
    // Hour 0 gives 225, halfway along the top edge. Hour 9 gives -45, which bornPointOnEdge()
    // wraps to 315, halfway down the left edge.
    return static_cast<int>(225 - 30 * hour);
}

ng::Vec2 bornPointOnEdge(int degrees, ng::Rect field) {
    int a = degrees % kFullTurn;
    // The remainder keeps the sign of a negative angle, so one turn is added to bring it into
    // 0-359.
    if (a < 0) {
        a += kFullTurn;
    }
    float w = field.size.width;
    float h = field.size.height;
    float along = static_cast<float>(a % kQuarterTurn) / kQuarterTurn;  // 0 to <1 on the edge
    switch (a / kQuarterTurn) {
        case 0:
            return field.origin + ng::Vec2{along * w, 0};
        case 1:
            return field.origin + ng::Vec2{w, along * h};
        case 2:
            return field.origin + ng::Vec2{w - along * w, h};
        default:
            return field.origin + ng::Vec2{0, h - along * h};
    }
}

std::optional<float> lineEntry(ng::Vec2 from, ng::Vec2 way, ng::Rect box, float longest) {
    float enter = 0;
    float leave = longest;
    // Narrows the stretch enter..leave to the part where one coordinate is within the box, and
    // fails once nothing is left. From (0, 5) along (2, 0) into a box with x 10-20 and y 0-10, x
    // gives 5..10, y leaves that alone, and the answer is 5, counted in lengths of `way`.
    auto slab = [&](float start, float step, float low, float high) {
        // A line parallel to this pair of sides never crosses them, so only its start matters;
        // dividing by the zero step is avoided.
        if (step == 0) {
            return start >= low && start <= high;
        }
        float a = (low - start) / step;
        float b = (high - start) / step;
        // The smaller of the two is the entry, whichever way the line runs: with a negative step
        // the high side is reached first.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        return enter <= leave;
    };
    if (!slab(from.x, way.x, box.getMinX(), box.getMaxX()) ||
        !slab(from.y, way.y, box.getMinY(), box.getMaxY())) {
        return std::nullopt;
    }
    return enter;
}

ng::Vec2 placeAtDistance(ng::Vec2 edgePoint, ng::Vec2 middle, float distance) {
    return middle + (edgePoint - middle).getNormalized() * distance;
}

bool segmentsMeet(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c, ng::Vec2 d) {
    int abc = orientation(a, b, c);
    int abd = orientation(a, b, d);
    int cda = orientation(c, d, a);
    int cdb = orientation(c, d, b);
    // A zero differs from 1 and -1, so an end point touching the middle of the other segment
    // already passes here. Four points on one line give four zeros and fall through to the bounds
    // checks.
    if (abc != abd && cda != cdb) {
        return true;  // each segment's ends lie on both sides of the other's line (or on it)
    }
    // Otherwise they meet only where an end point of one lies on the other.
    return (abc == 0 && withinBounds(a, b, c)) || (abd == 0 && withinBounds(a, b, d)) ||
           (cda == 0 && withinBounds(c, d, a)) || (cdb == 0 && withinBounds(c, d, b));
}

bool isSegmentRectIntersect(ng::Vec2 a, ng::Vec2 b, ng::Rect box) {
    ng::Vec2 bottomLeft{box.getMinX(), box.getMinY()};
    ng::Vec2 bottomRight{box.getMaxX(), box.getMinY()};
    ng::Vec2 topLeft{box.getMinX(), box.getMaxY()};
    ng::Vec2 topRight{box.getMaxX(), box.getMaxY()};
    return segmentsMeet(a, b, bottomLeft, bottomRight) || segmentsMeet(a, b, bottomLeft, topLeft) ||
           segmentsMeet(a, b, topLeft, topRight) || segmentsMeet(a, b, bottomRight, topRight);
}

BeamLines beamLines(ng::Vec2 start, ng::Vec2 end, int width, bool extend) {
    if (extend) {
        // Worked out once before either end moves, so both are pushed out by the same amount.
        ng::Vec2 d = (end - start).getNormalized() * kSkillBeamExtension;
        start -= d;
        end += d;
    }
    ng::Vec2 along = end - start;
    // The direction turned a quarter counter-clockwise and scaled to `width`, so the beam is twice
    // `width` across. From (0, 0) to (100, 0) with width 10, side is (0, 10) and the bounds are
    // 100 by 20 from (0, -10).
    ng::Vec2 side = ng::Vec2{-along.y, along.x}.getNormalized() * static_cast<float>(width);
    ng::Vec2 corners[] = {start + side, start - side, end + side, end - side};
    float minX = corners[0].x;
    float maxX = minX;
    float minY = corners[0].y;
    float maxY = minY;
    for (ng::Vec2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {start, end, side, {minX, minY, maxX - minX, maxY - minY}};
}

bool beamMeetsBox(const BeamLines& beam, ng::Rect box) {
    // A cheap test first: it spares boxes far from the beam up to twelve segment tests.
    if (!beam.bounds.intersectsRect(box)) {
        return false;
    }
    return isSegmentRectIntersect(beam.start, beam.end, box) ||
           isSegmentRectIntersect(beam.start + beam.side, beam.end + beam.side, box) ||
           isSegmentRectIntersect(beam.start - beam.side, beam.end - beam.side, box);
}

bool collisionDetectionForLazer(ng::Vec2 start, ng::Vec2 end, ng::Rect box, int width,
                                bool extend) {
    return beamMeetsBox(beamLines(start, end, width, extend), box);
}

ng::Rect middleHalf(ng::Rect box) {
    float w = box.size.width;
    float h = box.size.height;
    // A box of 80 by 40 at (100, 100) becomes 40 by 20 at (120, 110), with the same centre.
    return {box.origin.x + w / 4, box.origin.y + h / 4, w / 2, h / 2};
}

}  // namespace nestguard
