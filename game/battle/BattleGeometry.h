#pragma once

#include <limits>
#include <optional>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace nestguard {

// The battle field's geometry: where a clock position lies on the screen edge, and the line and
// box tests of the contact passes. Points and sizes are design points, origin bottom left;
// angles are degrees, counter-clockwise.

// A clock hour (0 top, 3 right, 6 bottom, 9 left; fractions allowed) as the angle the birth
// point table reads: 225 - 30 x hour, truncated toward zero.
int clockToRad(float hour);

// The point on the edge of `field` (the visible area) for `degrees`, any integer, wrapped into
// 0-359: 0-89 the bottom edge left to right, 90-179 the right edge upwards, 180-269 the top edge
// right to left, 270-359 the left edge downwards.
ng::Vec2 bornPointOnEdge(int degrees, ng::Rect field);

// `edgePoint` moved onto the line from `middle` toward it, `distance` points from `middle`.
// A monster born at the middle itself stays there (the line has no direction).
ng::Vec2 placeAtDistance(ng::Vec2 edgePoint, ng::Vec2 middle, float distance);

// True when the segment a-b crosses or touches the segment c-d (a shared end point, an end
// point on the other segment, or an overlap along one line all count).
bool segmentsMeet(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c, ng::Vec2 d);

// True when the segment a-b crosses or touches one of the box's four edges, tried bottom, left,
// top, right. A segment lying wholly inside the box meets no edge and does not count.
bool isSegmentRectIntersect(ng::Vec2 a, ng::Vec2 b, ng::Rect box);

// A beam as the contact passes test it: the segment start-end (first lengthened by 1136 points
// at both ends when `extend`) and the two parallel segments `width` points to either side of it.
struct BeamLines {
    ng::Vec2 start;
    ng::Vec2 end;
    ng::Vec2 side;    // from the centre line to one side line
    ng::Rect bounds;  // holds all three lines: a box apart from it cannot meet them
};
BeamLines beamLines(ng::Vec2 start, ng::Vec2 end, int width, bool extend);
// True when any of the three lines meets an edge of `box`. A box lying wholly between two lines
// is missed.
bool beamMeetsBox(const BeamLines& beam, ng::Rect box);

// The beam test in one call: beamMeetsBox(beamLines(start, end, width, extend), box).
bool collisionDetectionForLazer(ng::Vec2 start, ng::Vec2 end, ng::Rect box, int width, bool extend);

// How far along the line `from` + t * `way`, for t from 0 to `longest`, it first enters `box`
// (0 when `from` is in it); none when it misses the box within that stretch.
std::optional<float> lineEntry(ng::Vec2 from, ng::Vec2 way, ng::Rect box,
                               float longest = std::numeric_limits<float>::max());

// The middle half of `box` (a quarter of its size in from every side): the part of a monster
// that must reach an egg to catch it.
ng::Rect middleHalf(ng::Rect box);

}  // namespace nestguard
