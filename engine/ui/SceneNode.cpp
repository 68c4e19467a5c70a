/*
 * Adds named components to a node by holding each in a list as well as among its children, so
 * lookups see components only and not ordinary children.
 */
#include "engine/ui/SceneNode.h"

#include "engine/base/Create.h"

namespace ng {

SceneNode* SceneNode::create() {
    return createInitialized<SceneNode>();
}

void SceneNode::addComponent(Node* component, const std::string& name) {
    // SceneReader relies on this: a component it could not build arrives here as null.
    if (component == nullptr) {
        return;
    }
    component->setName(name);
    addChild(component, 0);
    components_.emplace_back(component);
}

Node* SceneNode::getComponent(const std::string& name) const {
    for (const auto& component : components_) {
        // Compares current names in the order added, so the first of two equal names wins.
        if (component->getName() == name) {
            return component.get();
        }
    }
    return nullptr;
}

Node* SceneNode::getComponent(Node* node, const std::string& name) {
    auto* sceneNode = dynamic_cast<SceneNode*>(node);
    return sceneNode ? sceneNode->getComponent(name) : nullptr;
}

}  // namespace ng
