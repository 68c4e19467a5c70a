#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ng {

// Typed reads of the fields of one object of a data file, shared by the engine's file readers.
// A field that is absent yields the fallback; one of the wrong type logs a line naming
// `source` (the file, and the part of it) and yields the fallback too, so a slightly broken
// file still loads. A number beyond the range of the type it is read as is clamped into that
// range, with a log line: no number in a file can make a conversion undefined. Nothing here
// throws.
class JsonFields {
public:
    // `object` must outlive this reader. A value that is not an object reads as an empty one.
    JsonFields(const nlohmann::json& object, std::string source);

    bool has(const char* key) const { return find(key) != nullptr; }
    // The field as it stands, null when absent.
    const nlohmann::json* find(const char* key) const;
    const std::string& getSource() const { return source_; }

    std::string getString(const char* key, const std::string& fallback = "") const;
    // Fractions round to the nearest integer.
    int getInt(const char* key, int fallback) const;
    float getFloat(const char* key, float fallback) const;
    bool getBool(const char* key, bool fallback) const;
    // `[x, y]`.
    std::optional<Vec2> getVec2(const char* key) const;
    // `[w, h]`; negative lengths read as 0.
    std::optional<Size> getSize(const char* key) const;
    // `[r, g, b]`, each clamped into 0-255.
    std::optional<Color3B> getColor(const char* key) const;
    // `[x, y, width, height]`.
    std::optional<Rect> getRect(const char* key) const;
    // The array under `key`; an empty array when absent or not an array.
    const nlohmann::json& getArray(const char* key) const;
    // The object under `key`; null when absent or not an object.
    const nlohmann::json* getObject(const char* key) const;

    // A JSON number as an int or a float, clamped into the type's range (no log line).
    static int toInt(const nlohmann::json& number);
    static float toFloat(const nlohmann::json& number);

private:
    const nlohmann::json* findTyped(const char* key,
                                    bool (nlohmann::json::*isType)() const noexcept,
                                    const char* typeName) const;
    // The number under `key`, logged when it is of another type (null then) or when `fits`
    // finds it beyond the range it is read into.
    const nlohmann::json* findNumber(const char* key, bool (*fits)(const nlohmann::json&)) const;
    // `count` numbers under `key`, or nullopt (logged when present) when it is not such a list.
    std::optional<std::vector<float>> getNumbers(const char* key, std::size_t count,
                                                 const char* shape) const;
    void reportClamped(const char* key, const nlohmann::json& value) const;

    const nlohmann::json& object_;
    std::string source_;
};

}  // namespace ng
