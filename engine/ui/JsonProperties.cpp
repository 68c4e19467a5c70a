#include "engine/ui/JsonProperties.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ng {

namespace {

const nlohmann::json kEmptyArray = nlohmann::json::array();

bool isNumberPair(const nlohmann::json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

std::uint8_t toByte(const nlohmann::json& value) {
    return static_cast<std::uint8_t>(std::clamp(value.get<double>(), 0.0, 255.0));
}

}  // namespace

const nlohmann::json* JsonProperties::find(const char* key,
                                           bool (nlohmann::json::*isType)() const noexcept,
                                           const char* typeName) const {
    auto it = object_.find(key);
    if (it == object_.end()) {
        return nullptr;
    }
    if (!((*it).*isType)()) {
        log("%s: \"%s\" should be %s; ignored", source_.c_str(), key, typeName);
        return nullptr;
    }
    return &*it;
}

std::string JsonProperties::getString(const char* key, const std::string& fallback) const {
    const auto* value = find(key, &nlohmann::json::is_string, "a string");
    return value ? value->get<std::string>() : fallback;
}

int JsonProperties::getInt(const char* key, int fallback) const {
    const auto* value = find(key, &nlohmann::json::is_number, "a number");
    return value ? static_cast<int>(value->get<double>()) : fallback;
}

float JsonProperties::getFloat(const char* key, float fallback) const {
    const auto* value = find(key, &nlohmann::json::is_number, "a number");
    return value ? value->get<float>() : fallback;
}

bool JsonProperties::getBool(const char* key, bool fallback) const {
    const auto* value = find(key, &nlohmann::json::is_boolean, "true or false");
    return value ? value->get<bool>() : fallback;
}

std::optional<Vec2> JsonProperties::getVec2(const char* key) const {
    const auto* value = find(key, &nlohmann::json::is_array, "[x, y]");
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!isNumberPair(*value)) {
        log("%s: \"%s\" should be [x, y]; ignored", source_.c_str(), key);
        return std::nullopt;
    }
    return Vec2{(*value)[0].get<float>(), (*value)[1].get<float>()};
}

std::optional<Size> JsonProperties::getSize(const char* key) const {
    std::optional<Vec2> pair = getVec2(key);
    if (!pair) {
        return std::nullopt;
    }
    return Size{std::max(pair->x, 0.0f), std::max(pair->y, 0.0f)};
}

std::optional<Color3B> JsonProperties::getColor(const char* key) const {
    const auto* value = find(key, &nlohmann::json::is_array, "[r, g, b]");
    if (value == nullptr) {
        return std::nullopt;
    }
    bool valid = value->size() == 3 && std::all_of(value->begin(), value->end(),
                                                   [](const auto& c) { return c.is_number(); });
    if (!valid) {
        log("%s: \"%s\" should be [r, g, b]; ignored", source_.c_str(), key);
        return std::nullopt;
    }
    return Color3B{toByte((*value)[0]), toByte((*value)[1]), toByte((*value)[2])};
}

const nlohmann::json& JsonProperties::getArray(const char* key) const {
    const auto* value = find(key, &nlohmann::json::is_array, "an array");
    return value ? *value : kEmptyArray;
}

void JsonProperties::applyNodeProperties(Node& node) const {
    if (has("name")) {
        node.setName(getString("name"));
    }
    node.setTag(getInt("tag", node.getTag()));
    if (auto anchor = getVec2("anchor")) {
        node.setAnchorPoint(*anchor);
    }
    if (auto position = getVec2("position")) {
        node.setPosition(*position);
    }
    if (auto it = object_.find("scale"); it != object_.end() && it->is_number()) {
        node.setScale(it->get<float>());
    } else if (auto scale = getVec2("scale")) {
        node.setScale(scale->x, scale->y);
    }
    node.setRotation(getFloat("rotation", node.getRotation()));
    node.setLocalZOrder(getInt("z", node.getLocalZOrder()));
    node.setVisible(getBool("visible", node.isVisible()));
    if (has("opacity")) {
        node.setOpacity(
            static_cast<std::uint8_t>(std::clamp(getInt("opacity", node.getOpacity()), 0, 255)));
    }
    if (auto color = getColor("color")) {
        node.setColor(*color);
    }
}

}  // namespace ng
