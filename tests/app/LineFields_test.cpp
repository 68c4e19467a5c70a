#include "app/LineFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nestguard {

namespace {

// A coordinate is a finite number spelled plainly, as from_chars reads one: no '+', no blank,
// no hexadecimal, nothing after it.
TEST(LineFields, ACoordinateIsAFiniteNumberSpelledPlainly) {
    struct Case {
        std::string text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"568", 568.0f},       {"-12.125", -12.125f}, {".5", 0.5f},           {"1e3", 1000.0f},
        {"5.6e+02", 560},      {"0", 0.0f},           {"", std::nullopt},     {"+5", std::nullopt},
        {" 5", std::nullopt},  {"5 ", std::nullopt},  {"0x10", std::nullopt}, {"5px", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e40", std::nullopt}, {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCoordinate(c.text), c.value);
    }
}

}  // namespace

}  // namespace nestguard
