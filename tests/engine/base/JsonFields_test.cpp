/*
 * Checks how typed reads of a JSON object treat values that do not fit. A number beyond the asked
 * type is clamped and logged, a wrong type gives the fallback or an empty result and is logged,
 * and an absent key gives the same without a log. The tests parse small objects, wrap them in
 * JsonFields under a file name and run the reads inside logOf, so that both the value and the log
 * can be compared.
 */
#include "engine/base/JsonFields.h"

#include <gtest/gtest.h>

#include <limits>

namespace nestguard {

using ng::JsonFields;
using Json = nlohmann::json;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// The largest finite float, which is where numbers too big for a float end up, not infinity.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Each read of `fields` with the log it wrote.
template <typename Read>
std::string logOf(Read read) {
    // Only one capture of stderr can be active at a time, so a read passed in here must not start
    // its own.
    testing::internal::CaptureStderr();
    read();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// Every number a file can hold reads as a value of the asked type: what lies beyond the type's
// range is clamped into it, and the clamp is logged with the file and the key.
TEST(JsonFields, NumbersBeyondTheirTypeAreClampedAndLogged) {
    struct Case {
        const char* number;
        int asInt;
        float asFloat;
        bool clampedAsInt;
    };
    // Halves round away from zero: 2.5 reads as 3 and -2.5 as -3. 3000000000 is too big for an int
    // but fits a float, while 1e300 is too big for both.
    const Case cases[] = {
        {"3", 3, 3.0f, false},
        {"2.5", 3, 2.5f, false},
        {"-2.5", -3, -2.5f, false},
        {"2147483647", kIntMax, 2147483647.0f, false},
        {"-2147483648", kIntMin, -2147483648.0f, false},
        {"3000000000", kIntMax, 3e9f, true},
        {"-3000000000", kIntMin, -3e9f, true},
        {"18446744073709551615", kIntMax, 1.8446744e19f, true},
        {"1e20", kIntMax, 1e20f, true},
        {"-1e20", kIntMin, -1e20f, true},
        {"1e300", kIntMax, kFloatMax, true},
        {"-1e300", kIntMin, -kFloatMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Json object = Json::parse(std::string(R"({"n": )") + c.number + "}");
        JsonFields fields(object, "odd.json");
        int asInt = 0;
        // No row expects 7, so a read that wrongly fell back would be noticed.
        std::string intLog = logOf([&] { asInt = fields.getInt("n", 7); });
        EXPECT_EQ(asInt, c.asInt);
        EXPECT_EQ(intLog.find("odd.json: \"n\" is out of range") != std::string::npos,
                  c.clampedAsInt)
            << intLog;
        float asFloat = 0;
        std::string floatLog = logOf([&] { asFloat = fields.getFloat("n", 7); });
        EXPECT_FLOAT_EQ(asFloat, c.asFloat);
        // The float read may log only in the rows clamped to the largest float; 3e9 logs as an int
        // but not here.
        EXPECT_EQ(floatLog.empty(), c.asFloat != kFloatMax && c.asFloat != -kFloatMax) << floatLog;
        // The static conversions have to agree with the reads by key.
        EXPECT_EQ(JsonFields::toInt(object["n"]), c.asInt);
        EXPECT_FLOAT_EQ(JsonFields::toFloat(object["n"]), c.asFloat);
    }
}

TEST(JsonFields, AbsentFieldsGiveTheFallbackAndWrongTypesAreLogged) {
    // Each key holds a value of another type than the one asked for below. Nothing is converted:
    // the text "1" is not the number 1, and 0 is not false.
    Json object = Json::parse(R"({"s": 1, "i": "1", "f": true, "b": 0, "a": {}, "o": []})");
    JsonFields fields(object, "layout.json");
    std::string log = logOf([&] {
        EXPECT_EQ(fields.getString("s", "d"), "d");
        EXPECT_EQ(fields.getInt("i", 4), 4);
        EXPECT_EQ(fields.getFloat("f", 0.5f), 0.5f);
        EXPECT_TRUE(fields.getBool("b", true));
        EXPECT_TRUE(fields.getArray("a").empty());
        EXPECT_EQ(fields.getObject("o"), nullptr);
    });
    for (const char* key : {"\"s\"", "\"i\"", "\"f\"", "\"b\"", "\"a\"", "\"o\""}) {
        EXPECT_NE(log.find(std::string("layout.json: ") + key + " should be"), std::string::npos)
            << key << "\n"
            << log;
    }
    // An absent key is normal and stays out of the log, unlike a value of the wrong type.
    log = logOf([&] {
        EXPECT_EQ(fields.getString("none", "d"), "d");
        EXPECT_EQ(fields.getInt("none", 4), 4);
        EXPECT_FALSE(fields.has("none"));
        EXPECT_EQ(fields.getObject("none"), nullptr);
    });
    EXPECT_TRUE(log.empty()) << log;

    // A value that is not an object has no fields.
    for (const Json& value : {Json(), Json(3), Json::array({1, 2})}) {
        JsonFields none(value, "x");
        EXPECT_FALSE(none.has("a"));
        EXPECT_EQ(none.getInt("a", 9), 9);
    }
}

TEST(JsonFields, ListsOfNumbers) {
    // Lists are clamped element by element: a size of -3 becomes 0, and the colour 300, -5, 128.7
    // becomes 255, 0, 128. The fraction of a colour is cut off, not rounded as getInt does.
    Json object = Json::parse(R"({
        "at": [1.5, -2], "far": [1e300, 0], "size": [-3, 4], "color": [300, -5, 128.7],
        "rect": [1, 2, 3, 4], "short": [1, 2, 3], "text": ["1", "2"]})");
    JsonFields fields(object, "f");
    std::string log = logOf([&] {
        EXPECT_EQ(fields.getVec2("at"), (ng::Vec2{1.5f, -2}));
        EXPECT_EQ(fields.getVec2("far"), (ng::Vec2{kFloatMax, 0}));
        EXPECT_EQ(fields.getSize("size"), (ng::Size{0, 4}));
        EXPECT_EQ(fields.getColor("color"), (ng::Color3B{255, 0, 128}));
        EXPECT_EQ(fields.getRect("rect"), (ng::Rect{1, 2, 3, 4}));
        // A list of the wrong length or with elements that are not numbers gives nothing at all,
        // not a partly filled value.
        EXPECT_EQ(fields.getRect("short"), std::nullopt);
        EXPECT_EQ(fields.getVec2("text"), std::nullopt);
        EXPECT_EQ(fields.getVec2("none"), std::nullopt);
    });
    EXPECT_NE(log.find("\"far\" is out of range"), std::string::npos) << log;
    EXPECT_NE(log.find("\"short\" should be [x, y, width, height]"), std::string::npos) << log;
    EXPECT_NE(log.find("\"text\" should be [x, y]"), std::string::npos) << log;
}

}  // namespace nestguard
