/*
 * Flattens a node tree into text and uses that text to check that building a file is repeatable. A
 * depth-first walk adds one line per node and tracks the node count and deepest level in the same
 * NodeShape. The check builds from one scratch file twice, compares the two texts, then holds the
 * depth to the caller's limit.
 */
#include "fuzz/NodeShape.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Node.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

void describe(const ng::Node& node, int level, NodeShape& shape) {
    shape.depth = std::max(shape.depth, level);
    ++shape.nodes;
    char numbers[256];
    // %a prints floats in hexadecimal without rounding, so even a last-bit difference between two
    // builds shows up in the text.
    std::snprintf(numbers, sizeof numbers, " %d (%a %a) [%a %a] %a %a %d %d %u %zu\n",
                  node.getTag(), node.getPosition().x, node.getPosition().y,
                  node.getContentSize().width, node.getContentSize().height, node.getRotation(),
                  node.getScaleX(), node.getLocalZOrder(), node.isVisible() ? 1 : 0,
                  static_cast<unsigned>(node.getOpacity()), node.getChildrenCount());
    // The indent records parentage: a child at level 3 gets three spaces, so moving it under
    // another parent level changes the text. The name stays outside the fixed buffer and may have
    // any length.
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

void NodeShape::requireSameBuilds(std::string_view contents, const std::string& fileName,
                                  const std::function<ng::Node*(const std::string& path)>& build,
                                  int maxDepth) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string path = engine.writeScratch(fileName, contents);
    const ng::Node* first = build(path);
    const ng::Node* second = build(path);
    // Two nulls pass: a refused file is a valid outcome and has no tree to compare.
    require((first == nullptr) == (second == nullptr), "a file is taken both times or neither");
    if (first != nullptr) {
        require(first != second, "every build makes fresh nodes");
        NodeShape shape = of(*first);
        require(shape.text == of(*second).text, "a file built twice gives the same tree");
        require(shape.depth <= maxDepth, "a tree stays within the nesting limit");
    }
    engine.startInput();
}

}  // namespace nestguard::fuzz
