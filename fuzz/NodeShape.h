#pragma once

#include <functional>
#include <string>
#include <string_view>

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

    // Writes `contents` to the scratch file `fileName` and builds it twice with `build` (the
    // second build from the reader's kept parse): both made or neither, fresh nodes each time,
    // the same tree, at most `maxDepth` deep.
    static void requireSameBuilds(std::string_view contents, const std::string& fileName,
                                  const std::function<ng::Node*(const std::string& path)>& build,
                                  int maxDepth);
};

}  // namespace nestguard::fuzz
