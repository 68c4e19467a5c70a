#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Color3B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ng {

class Node;

// Typed reads of the keys that layout and scene files share. A key that is absent yields the
// default; a key of the wrong type logs a line naming `source` (the file) and yields the
// default too, so a slightly broken file still loads. Nothing here throws.
class JsonProperties {
public:
    JsonProperties(const nlohmann::json& object, const std::string& source)
        : object_(object), source_(source) {}

    bool has(const char* key) const { return object_.contains(key); }
    const std::string& getSource() const { return source_; }
    std::string getString(const char* key, const std::string& fallback = "") const;
    int getInt(const char* key, int fallback) const;
    float getFloat(const char* key, float fallback) const;
    bool getBool(const char* key, bool fallback) const;
    // `[x, y]`.
    std::optional<Vec2> getVec2(const char* key) const;
    // `[w, h]`.
    std::optional<Size> getSize(const char* key) const;
    // `[r, g, b]`, each 0-255.
    std::optional<Color3B> getColor(const char* key) const;
    // The array under `key`; an empty array when absent or not an array.
    const nlohmann::json& getArray(const char* key) const;

    // name, tag, position, anchor, scale, rotation, z, visible, opacity and colour; keys not
    // given leave the node as it is.
    void applyNodeProperties(Node& node) const;

private:
    const nlohmann::json* find(const char* key, bool (nlohmann::json::*isType)() const noexcept,
                               const char* typeName) const;

    const nlohmann::json& object_;
    const std::string& source_;
};

}  // namespace ng
