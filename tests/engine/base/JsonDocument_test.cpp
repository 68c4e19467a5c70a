#include "engine/base/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace nestguard {

using ng::JsonDocument;
using Json = nlohmann::json;

namespace {

// `levels` arrays, one inside the other, around `inner`.
std::string nestedArrays(int levels, const std::string& inner = "") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

int nesting(const Json& value) {
    int levels = 0;
    for (const Json* v = &value; v->is_array() || v->is_object(); ++levels) {
        if (v->empty()) {
            return levels + 1;
        }
        v = &*v->begin();
    }
    return levels;
}

}  // namespace

// A file nested a hundred thousand levels deep is cut at the limit; what lies around the deep
// part stays, and the result can be copied and written out like any value.
TEST(JsonDocument, ValuesNestedBeyondTheLimitAreLeftOutAndTheRestKept) {
    std::string text =
        "{\"before\": 1,\n \"deep\": " + nestedArrays(100000, "7") + ", \"after\": {\"x\": [2]}}";
    testing::internal::CaptureStderr();
    std::optional<Json> parsed = JsonDocument::parse(text, "deep.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["before"], 1);
    EXPECT_EQ((*parsed)["after"]["x"], Json::array({2}));
    // The top object is the first level.
    EXPECT_EQ(nesting((*parsed)["deep"]), JsonDocument::kMaxNesting - 1);
    Json copy = *parsed;
    EXPECT_FALSE(copy.dump().empty());
    // The first array opens at column 10 of line 2, and the one that breaks the limit is the
    // kMaxNesting-th array.
    std::string where = "line 2, column " + std::to_string(9 + JsonDocument::kMaxNesting);
    EXPECT_NE(log.find("deep.json: nested deeper than 256 levels at " + where), std::string::npos)
        << log;
}

TEST(JsonDocument, NestingWithinTheLimitAndBracketsInStringsAreKeptWhole) {
    const std::string atLimit = nestedArrays(JsonDocument::kMaxNesting, "1");
    const std::string brackets = "[\"" + std::string(1000, '[') + "\\\"{\"]";
    for (const std::string& text : {atLimit, brackets}) {
        testing::internal::CaptureStderr();
        std::optional<Json> parsed = JsonDocument::parse(text, "f");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->dump(), Json::parse(text).dump());
    }
}

TEST(JsonDocument, TextThatIsNotJsonGivesNothing) {
    for (const std::string& text :
         {std::string(), std::string("not json"), std::string("{\"a\": [1,"),
          std::string(100000, '['), nestedArrays(100000) + "]"}) {
        SCOPED_TRACE(text.substr(0, 20));
        testing::internal::CaptureStderr();
        EXPECT_EQ(JsonDocument::parse(text, "f"), std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace nestguard
