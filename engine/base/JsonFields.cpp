/*
 * Reads fields by key from one JSON object that it refers to but does not copy. Typed getters rely
 * on findTyped, which returns null silently for an absent key and with a log line for a wrong
 * type; the getter turns null into its fallback, an empty array or nullopt. Numbers then pass a
 * range test that only logs and a conversion that clamps, so both must use the same limits.
 * Points, sizes, colours and rectangles share one list reader that accepts a list whole or not at
 * all.
 */
#include "engine/base/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"

namespace ng {

namespace {

using Json = nlohmann::json;

// These last as long as the program because object_ and getArray refer to them; a temporary would
// leave a dangling reference.
const Json kEmptyObject = Json::object();
const Json kEmptyArray = Json::array();

// A double holds these limits exactly, so comparisons against them are not blurred by rounding.
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();

std::uint8_t toByte(float channel) {
    // The fraction is cut off, not rounded: 127.9 gives 127, 300 gives 255 and -5 gives 0.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 255.0f));
}

bool fitsInt(const Json& number) {
    // Rounded first because toInt converts the rounded value: 2147483647.4 fits, 2147483647.6 does
    // not.
    double rounded = std::round(number.get<double>());
    return rounded >= kIntMin && rounded <= kIntMax;
}

bool fitsFloat(const Json& number) {
    return std::abs(number.get<double>()) <= kFloatMax;
}

}  // namespace

JsonFields::JsonFields(const Json& object, std::string source)
    : object_(object.is_object() ? object : kEmptyObject), source_(std::move(source)) {}

const Json* JsonFields::find(const char* key) const {
    auto it = object_.find(key);
    return it != object_.end() ? &*it : nullptr;
}

const Json* JsonFields::findTyped(const char* key, bool (Json::*isType)() const noexcept,
                                  const char* typeName) const {
    const Json* value = find(key);
    if (value != nullptr && !(value->*isType)()) {
        log("%s: \"%s\" should be %s; ignored", source_.c_str(), key, typeName);
        return nullptr;
    }
    return value;
}

void JsonFields::reportClamped(const char* key, const Json& value) const {
    log("%s: \"%s\" is out of range (%g); the nearest value in range is used", source_.c_str(), key,
        value.get<double>());
}

int JsonFields::toInt(const Json& number) {
    // This test comes first because is_number_integer is also true for unsigned values, and one
    // above the signed 64-bit range would turn negative if read as signed.
    if (number.is_number_unsigned()) {
        constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        return static_cast<int>(std::min(number.get<std::uint64_t>(), kLargest));
    }
    if (number.is_number_integer()) {
        return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(),
                                                         std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    if (!number.is_number() || std::isnan(number.get<double>())) {
        return 0;
    }
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp precedes the cast
    // because casting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(std::round(number.get<double>()), kIntMin, kIntMax));
}

float JsonFields::toFloat(const Json& number) {
    if (!number.is_number() || std::isnan(number.get<double>())) {
        return 0;
    }
    return static_cast<float>(std::clamp(number.get<double>(), -kFloatMax, kFloatMax));
}

std::string JsonFields::getString(const char* key, const std::string& fallback) const {
    const Json* value = findTyped(key, &Json::is_string, "a string");
    return value != nullptr ? value->get<std::string>() : fallback;
}

const Json* JsonFields::findNumber(const char* key, bool (*fits)(const Json&)) const {
    const Json* value = findTyped(key, &Json::is_number, "a number");
    // A number out of range is reported but still returned; the caller's conversion brings it into
    // range.
    if (value != nullptr && !fits(*value)) {
        reportClamped(key, *value);
    }
    return value;
}

int JsonFields::getInt(const char* key, int fallback) const {
    const Json* value = findNumber(key, fitsInt);
    return value != nullptr ? toInt(*value) : fallback;
}

float JsonFields::getFloat(const char* key, float fallback) const {
    const Json* value = findNumber(key, fitsFloat);
    return value != nullptr ? toFloat(*value) : fallback;
}

bool JsonFields::getBool(const char* key, bool fallback) const {
    const Json* value = findTyped(key, &Json::is_boolean, "true or false");
    return value != nullptr ? value->get<bool>() : fallback;
}

std::optional<std::vector<float>> JsonFields::getNumbers(const char* key, std::size_t count,
                                                         const char* shape) const {
    const Json* value = findTyped(key, &Json::is_array, shape);
    if (value == nullptr) {
        return std::nullopt;
    }
    // One bad element rejects the list: with a count of 2, both [1, "2"] and [1, 2, 3] give
    // nullopt.
    bool valid = value->size() == count && std::all_of(value->begin(), value->end(),
                                                       [](const Json& n) { return n.is_number(); });
    if (!valid) {
        log("%s: \"%s\" should be %s; ignored", source_.c_str(), key, shape);
        return std::nullopt;
    }
    std::vector<float> numbers;
    for (const Json& number : *value) {
        if (!fitsFloat(number)) {
            reportClamped(key, number);
        }
        numbers.push_back(toFloat(number));
    }
    return numbers;
}

std::optional<Vec2> JsonFields::getVec2(const char* key) const {
    auto n = getNumbers(key, 2, "[x, y]");
    return n ? std::optional<Vec2>(Vec2{(*n)[0], (*n)[1]}) : std::nullopt;
}

std::optional<Size> JsonFields::getSize(const char* key) const {
    auto n = getNumbers(key, 2, "[w, h]");
    // Each length is limited on its own, so [-5, 20] reads as 0 by 20.
    return n ? std::optional<Size>(Size{std::max((*n)[0], 0.0f), std::max((*n)[1], 0.0f)})
             : std::nullopt;
}

std::optional<Color3B> JsonFields::getColor(const char* key) const {
    auto n = getNumbers(key, 3, "[r, g, b]");
    // [300, -5, 127.9] becomes 255, 0, 127 without a log line, since getNumbers reports only
    // values beyond the float range.
    return n ? std::optional<Color3B>(Color3B{toByte((*n)[0]), toByte((*n)[1]), toByte((*n)[2])})
             : std::nullopt;
}

std::optional<Rect> JsonFields::getRect(const char* key) const {
    auto n = getNumbers(key, 4, "[x, y, width, height]");
    // Unlike getSize, this keeps a negative width or height as given.
    return n ? std::optional<Rect>(Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}) : std::nullopt;
}

const Json& JsonFields::getArray(const char* key) const {
    const Json* value = findTyped(key, &Json::is_array, "an array");
    // The result refers into the parsed document or to the shared empty array, so it must not be
    // used after the document is gone.
    return value != nullptr ? *value : kEmptyArray;
}

const Json* JsonFields::getObject(const char* key) const {
    return findTyped(key, &Json::is_object, "an object");
}

}  // namespace ng
