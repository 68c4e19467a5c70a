#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/JsonFileCache.h"

namespace ng {

class Node;
class SceneNode;

// Builds node trees from scene files (the format is in docs/formats.md). Each file is parsed
// once and kept; every call builds a fresh tree. Main thread only.
class SceneReader {
public:
    // Nodes nested deeper than this (the root counting as 1) are left out, with a log line
    // naming the node whose children were cut; the rest of the tree is kept.
    static constexpr int kMaxNesting = 64;

    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static SceneReader* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    SceneReader() = default;

    // The root of the scene file `name`, autoreleased; null, with a log line, when the file is
    // missing, is not valid JSON or has no "root" object. A component that cannot be built (a
    // missing picture, skeleton file, armature or layout, or an unknown component type) logs a
    // line and is left out; its node is still built.
    SceneNode* createNodeWithSceneFile(const std::string& name);

    // Forgets every kept parse (asset folders changed, tests).
    void purgeCache() { files_.clear(); }

private:
    // The node of `object` at nesting level `level` (the root is 1) and its children.
    SceneNode* buildNode(const nlohmann::json& object, const std::string& source, int level);
    void addComponent(SceneNode& node, const nlohmann::json& object, const std::string& source);

    JsonFileCache files_{"scene"};
};

}  // namespace ng
