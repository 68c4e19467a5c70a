#include "fuzz/NodeShape.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Node.h"

namespace nestguard::fuzz {

namespace {

void describe(const ng::Node& node, int level, NodeShape& shape) {
    shape.depth = std::max(shape.depth, level);
    ++shape.nodes;
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, " %d (%a %a) [%a %a] %a %a %d %d %u %zu\n",
                  node.getTag(), node.getPosition().x, node.getPosition().y,
                  node.getContentSize().width, node.getContentSize().height, node.getRotation(),
                  node.getScaleX(), node.getLocalZOrder(), node.isVisible() ? 1 : 0,
                  static_cast<unsigned>(node.getOpacity()), node.getChildrenCount());
    shape.text += std::string(static_cast<std::size_t>(level), ' ') + node.getName() + numbers;
    for (const ng::Node* child : node.getChildren()) {
        describe(*child, level + 1, shape);
    }
}

}  // namespace

NodeShape NodeShape::of(const ng::Node& root) {
    NodeShape shape;
    describe(root, 1, shape);
    return shape;
}

}  // namespace nestguard::fuzz
