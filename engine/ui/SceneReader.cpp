/*
 * Builds scene trees from cached parses: each node gets its properties and size, then its
 * components, then its children by recursion. Sprites and armatures are made here, while "ui"
 * components are handed to GUIReader. Unlike a layout, a scene tolerates bad parts: a faulty
 * component or a child that is not an object is logged and left out, and the rest is still built.
 */
#include "engine/ui/SceneReader.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/JsonProperties.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/Widget.h"

namespace ng {

namespace {

Node* createSprite(const JsonProperties& p) {
    std::string image = p.getString("image");
    Sprite* sprite = Sprite::create(image);
    // A sprite can exist without a texture, so both are tested; otherwise a missing picture would
    // leave an empty sprite in the scene.
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        log("%s: sprite picture \"%s\" not found", p.getSource().c_str(), image.c_str());
        return nullptr;
    }
    return sprite;
}

Node* createArmature(const JsonProperties& p) {
    std::string file = p.getString("file");
    std::string name = p.getString("armature");
    // The skeleton file has to be added before Armature::create, which is given only the
    // armature's name.
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) {
        log("%s: skeleton file \"%s\" could not be read", p.getSource().c_str(), file.c_str());
        return nullptr;
    }
    Armature* armature = Armature::create(name);
    if (armature == nullptr) {
        log("%s: no armature \"%s\" in \"%s\"", p.getSource().c_str(), name.c_str(), file.c_str());
    }
    return armature;
}

Node* createLayout(const JsonProperties& p) {
    // Nothing is logged here on null, because GUIReader has already named the cause.
    return GUIReader::getInstance()->widgetFromJsonFile(p.getString("file"));
}

}  // namespace

SceneReader* SceneReader::getInstance() {
    return &ServiceSlot<SceneReader>::current();
}

SceneNode* SceneReader::createNodeWithSceneFile(const std::string& name) {
    auto root = files_.getRoot(name);
    return root ? buildNode(*root, name, 1) : nullptr;
}

// Level counts from 1 at the root. The object must be a JSON object: the cache guarantees it for
// the root, and the child loop checks it before recursing.
SceneNode* SceneReader::buildNode(const nlohmann::json& object, const std::string& source,
                                  int level) {
    SceneNode* node = SceneNode::create();
    if (node == nullptr) {
        return nullptr;
    }
    JsonProperties p(object, source);
    p.applyNodeProperties(*node);
    if (auto size = p.getSize("size")) {
        node->setContentSize(*size);
    }
    // Components are added before the depth check, so a node at the limit loses its children but
    // keeps its components.
    for (const auto& component : p.getArray("components")) {
        addComponent(*node, component, source);
    }
    const nlohmann::json& children = p.getArray("children");
    if (level >= kMaxNesting && !children.empty()) {
        log("%s: scene node \"%s\" (tag %d) is nested %d levels deep; its children are left out",
            source.c_str(), node->getName().c_str(), node->getTag(), level);
        return node;
    }
    for (const auto& childObject : children) {
        if (!childObject.is_object()) {
            log("%s: a scene node should be an object; skipped", source.c_str());
            // Only this child is dropped; its siblings are still built.
            continue;
        }
        node->addChild(buildNode(childObject, source, level + 1));
    }
    return node;
}

void SceneReader::addComponent(SceneNode& node, const nlohmann::json& object,
                               const std::string& source) {
    if (!object.is_object()) {
        log("%s: a component should be an object; skipped", source.c_str());
        return;
    }
    JsonProperties p(object, source);
    std::string type = p.getString("type");
    Node* component = nullptr;
    if (type == "sprite") {
        component = createSprite(p);
    } else if (type == "armature") {
        component = createArmature(p);
    } else if (type == "ui") {
        component = createLayout(p);
    } else {
        log("%s: unknown component type \"%s\"; skipped", source.c_str(), type.c_str());
    }
    // A failed or unknown component reaches this call as null and is ignored there. Without a
    // "name" the type serves as the name, so a layout is found as "ui".
    node.addComponent(component, p.getString("name", type));
}

}  // namespace ng
