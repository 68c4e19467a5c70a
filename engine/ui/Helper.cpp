/*
 * Finds widgets by walking a node tree, with one recursive search shared by the name and tag
 * lookups, which differ only in the test they pass in.
 */
#include "engine/ui/Helper.h"

#include <functional>

#include "engine/ui/Widget.h"

namespace ng {

namespace {

Widget* seek(Node* node, const std::function<bool(const Widget&)>& matches) {
    if (node == nullptr) {
        return nullptr;
    }
    // A node that is not a widget cannot match, but its children are still searched.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget != nullptr && matches(*widget)) {
        return widget;
    }
    for (Node* child : node->getChildren()) {
        // Returning at the first hit stops the whole walk.
        if (Widget* found = seek(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&name](const Widget& w) { return w.getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

}  // namespace ng
