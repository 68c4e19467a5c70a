#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ng {

// A node of a scene file. Besides its child nodes it can carry components: a sprite, an
// armature or a layout root widget, each also added to it as a child named after the
// component ("sprite", "armature", "ui" unless the file names it otherwise).
class SceneNode : public Node {
public:
    static SceneNode* create();

    // Adds `component` as a child (z-order 0) named `name` and keeps it findable by that name.
    void addComponent(Node* component, const std::string& name);
    // The component called `name` ("sprite", "armature", "ui"), or null.
    Node* getComponent(const std::string& name) const;
    // The same for any node: null when `node` is null, not a scene node, or has no such
    // component, so a chain of lookups never dereferences null.
    static Node* getComponent(Node* node, const std::string& name);

    SceneNode() = default;

private:
    std::vector<RefPtr<Node>> components_;
};

}  // namespace ng
