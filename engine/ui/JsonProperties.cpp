/*
 * Copies the node properties shared by layout and scene files onto a node, leaving its present
 * values where a key is absent.
 */
#include "engine/ui/JsonProperties.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace ng {

void JsonProperties::applyNodeProperties(Node& node) const {
    if (has("name")) {
        node.setName(getString("name"));
    }
    // Passing the current value as the default makes an absent key write back what was there.
    node.setTag(getInt("tag", node.getTag()));
    if (auto anchor = getVec2("anchor")) {
        node.setAnchorPoint(*anchor);
    }
    if (auto position = getVec2("position")) {
        node.setPosition(*position);
    }
    // A single number scales both axes alike, while a pair sets x and y separately.
    if (const auto* scale = find("scale"); scale != nullptr && scale->is_number()) {
        node.setScale(getFloat("scale", 1));
    } else if (auto pair = getVec2("scale")) {
        node.setScale(pair->x, pair->y);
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
