#include "app/RecordedTouch.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "app/LineFields.h"

namespace nestguard {

namespace {

using ng::TouchPhase;

TEST(RecordedTouch, ALineReadsBackAsTheSameTouchToTheLastBit) {
    std::vector<RecordedTouch> touches = {
        {1, TouchPhase::Began, 0, {0, 0}},
        {312, TouchPhase::Moved, 3, {402.5f, 511}},
        {7, TouchPhase::Ended, 12, {1.0f / 3, 639.99994f}},
        {99999999, TouchPhase::Cancelled, 1, {-12.125f, 1e-7f}},
        {40, TouchPhase::Began, 2, {1135.9999f, 0.1f + 0.2f}},
    };
    for (const RecordedTouch& touch : touches) {
        std::string line = formatRecordedTouch(touch);
        std::optional<RecordedTouch> back = parseRecordedTouch(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(*back, touch) << line;
    }
}

TEST(RecordedTouch, TheLineNamesFramePhaseIdAndPoint) {
    EXPECT_EQ(formatRecordedTouch({312, TouchPhase::Began, 0, {402.5f, 511}}),
              "312 began 0 402.5 511");
    EXPECT_EQ(formatRecordedTouch({5, TouchPhase::Cancelled, 2, {-1, 0.25f}}),
              "5 cancelled 2 -1 0.25");
}

// Coordinates are written as the shortest text that reads back, plain unless an exponent is
// shorter: the spelling std::to_chars gives (recordings made before keep reading the same).
TEST(RecordedTouch, CoordinatesAreSpelledAsToCharsSpellsThem) {
    const float values[] = {560,   300,   568.5f, 1136,  100000, 1234567,   0.1f + 0.2f,
                            1e-5f, 1e-7f, -0.25f, 3e38f, 1e-45f, 123456.7f, 1.17549435e-38f};
    for (float value : values) {
        std::array<char, 64> expected{};
        auto result = std::to_chars(expected.data(), expected.data() + expected.size(), value);
        ASSERT_EQ(result.ec, std::errc());
        const std::string spelled(expected.data(), result.ptr);
        EXPECT_EQ(formatRecordedTouch({1, TouchPhase::Began, 0, {value, 0}}),
                  "1 began 0 " + spelled + " 0");
    }
}

TEST(RecordedTouch, ToleratesSpacingAndAWindowsLineEnd) {
    std::optional<RecordedTouch> touch = parseRecordedTouch("  8\tmoved  1 10.5 20\r");
    ASSERT_TRUE(touch);
    EXPECT_EQ(*touch, (RecordedTouch{8, TouchPhase::Moved, 1, {10.5f, 20}}));
}

TEST(RecordedTouch, CommentsAndBrokenLinesAreNotTouches) {
    const char* lines[] = {
        "",
        "   ",
        "# nestguard touches",
        "  # indented comment",
        "0 began 0 1 1",                     // frames start at 1
        "-3 began 0 1 1",                    // negative frame
        "4 pressed 0 1 1",                   // unknown phase
        "4 Began 0 1 1",                     // phases are lower case
        "4 began -1 1 1",                    // negative id
        "4 began 0 1",                       // missing y
        "4 began 0 1 1 1",                   // extra field
        "4 began 0 1x 1",                    // trailing garbage in a number
        "4.5 began 0 1 1",                   // frame is an integer
        "4 began 0.5 1 1",                   // id is an integer
        "4 began 0 nan 1",                   // not finite
        "4 began 0 1 inf",                   // not finite
        "4 began 0 1e99 1",                  // out of float range
        "99999999999999999999 began 0 1 1",  // frame out of range
    };
    for (const char* line : lines) {
        EXPECT_FALSE(parseRecordedTouch(line)) << '"' << line << '"';
    }
    EXPECT_TRUE(isCommentLine("  # x"));
    EXPECT_TRUE(isCommentLine(""));
    EXPECT_FALSE(isCommentLine("4 began 0 1 1"));
}

}  // namespace

}  // namespace nestguard
