#pragma once

#include <string>

namespace ng {
class Node;
}

namespace nestguard::fuzz {

// What a built tree looks like, node by node (name, tag, place, size, turn, scale, order,
// visibility, opacity, children), as one text: two builds of one file must give the same.
struct NodeShape {
    std::string text;
    int depth = 0;  // the root alone is 1
    int nodes = 0;

    static NodeShape of(const ng::Node& root);

    // Two builds of one file: both made or neither, fresh nodes each time, the same tree, at
    // most `maxDepth` deep.
    static void requireSameBuilds(const ng::Node* first, const ng::Node* second, int maxDepth);
};

}  // namespace nestguard::fuzz
