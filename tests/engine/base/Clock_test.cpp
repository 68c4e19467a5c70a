/*
 * Checks the clock's strict date parsing and its two modes: a fixed time that moves by the steps
 * passed to advance(), and the real time, which ignores them. The clock is one shared object, so
 * each test ends by returning it to real time.
 */
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nestguard {

using ng::Clock;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { clock_.setReal(); }
    Clock& clock_ = Clock::getInstance();
};

TEST_F(ClockTest, ParseLocalAcceptsOnlyRealDatesInTheExactForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    // 2024 is a leap year; 1900 is not, being divisible by 100 but not by 400. The last row has
    // the right length, but its sign would pass a lenient number parser.
    const Case cases[] = {
        {"2014-11-27 20:56:30", true},
        {"2024-02-29 00:00:00", true},
        {"2023-12-31 23:59:59", true},
        {"2023-02-29 12:00:00", false},
        {"1900-02-29 12:00:00", false},
        {"2014-13-01 00:00:00", false},
        {"2014-00-10 00:00:00", false},
        {"2014-04-31 00:00:00", false},
        {"2014-11-27 24:00:00", false},
        {"2014-11-27 20:60:00", false},
        {"2014-11-27 20:56:60", false},
        {"2014-11-27T20:56:30", false},
        {"2014-11-27 20:56", false},
        {"2014-11-27 20:56:30 ", false},
        {" 2014-11-27 20:56:30", false},
        {"2014-1-27 20:56:30", false},
        {"", false},
        {"+014-11-27 20:56:30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Clock::parseLocal(c.text).has_value(), c.valid);
    }
}

TEST_F(ClockTest, FixedTimeMovesOnlyByTheFrameTimes) {
    auto start = Clock::parseLocal("2014-11-27 20:56:30");
    ASSERT_TRUE(start.has_value());
    clock_.setFixed(*start);
    EXPECT_TRUE(clock_.isFixed());
    EXPECT_EQ(clock_.now(), *start);
    EXPECT_EQ(clock_.localDateString(), "2014-11-27 20:56:30");

    // 59 frames of 1/60 s are not yet a second; the 60th completes it.
    for (int frame = 0; frame < 59; ++frame) {
        clock_.advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock_.now(), *start);
    // Sixty rounded steps of 1/60 may add up to slightly less than 1, so the last one gets a tiny
    // surplus to cross the second.
    clock_.advance(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(clock_.now(), *start + 1);

    clock_.advance(-5.0);
    clock_.advance(std::nan(""));
    EXPECT_EQ(clock_.now(), *start + 1) << "bad steps are ignored";

    // 14404 s from 20:56:31, the start plus the one second gained, gives 00:56:35.
    clock_.advance(4 * 3600 + 4);  // into the next day
    EXPECT_EQ(clock_.localDateString(), "2014-11-28 00:56:35");

    clock_.setFixed(*start);
    EXPECT_EQ(clock_.now(), *start) << "fixing again starts over";
}

TEST_F(ClockTest, RealTimeIgnoresAdvance) {
    const std::time_t before = std::time(nullptr);
    clock_.advance(100000.0);
    // Read between two calls of std::time, so the result must lie between them; had the 100000 s
    // counted, it would be more than a day ahead.
    const std::time_t now = clock_.now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
    EXPECT_EQ(Clock::parseLocal(clock_.localDateString()).has_value(), true);
}

}  // namespace

}  // namespace nestguard
