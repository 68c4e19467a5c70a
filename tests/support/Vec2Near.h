#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

#include "engine/base/Vec2.h"

namespace ng {
// Failure messages show a point as (x, y).
inline void PrintTo(const Vec2& point, std::ostream* os) {
    *os << "(" << point.x << ", " << point.y << ")";
}
}  // namespace ng

namespace nestguard {

// Matches a point or vector within `tolerance` of the expected one on each axis (a NaN never
// matches): EXPECT_THAT(node->getPosition(), Vec2Near({120, 100}));
class Vec2NearMatcher : public testing::MatcherInterface<ng::Vec2> {
public:
    Vec2NearMatcher(ng::Vec2 expected, float tolerance)
        : expected_(expected), tolerance_(tolerance) {}

    bool MatchAndExplain(ng::Vec2 actual, testing::MatchResultListener* listener) const override {
        ng::Vec2 off = actual - expected_;
        *listener << "off by (" << off.x << ", " << off.y << ")";
        return std::fabs(off.x) <= tolerance_ && std::fabs(off.y) <= tolerance_;
    }
    void DescribeTo(std::ostream* os) const override {
        *os << "is within " << tolerance_ << " of (" << expected_.x << ", " << expected_.y << ")";
    }
    void DescribeNegationTo(std::ostream* os) const override {
        *os << "is not within " << tolerance_ << " of (" << expected_.x << ", " << expected_.y
            << ")";
    }

private:
    ng::Vec2 expected_;
    float tolerance_;
};

inline testing::Matcher<ng::Vec2> Vec2Near(ng::Vec2 expected, float tolerance = 1e-3f) {
    return testing::MakeMatcher(new Vec2NearMatcher(expected, tolerance));
}

}  // namespace nestguard
