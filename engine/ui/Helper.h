#pragma once

#include <string>

namespace ng {

class Node;
class Widget;

// Lookups in widget trees.
class Helper {
public:
    // The first widget named `name` in the tree under `root`, `root` itself included, depth
    // first in child order; null when there is none or `root` is null.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The same by tag.
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ng
