// Scene files: a file the reader takes builds the same node tree every time (the second build
// comes from the kept parse), within the nesting limit, whatever its components name.

#include <string>

#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/SceneReader.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NodeShape.h"

namespace nestguard::fuzz {

namespace {

// Below each scene node hang its components' nodes: a layout's whole widget tree, or an
// armature and its bones.
constexpr int kComponentLevels = 3 * ng::GUIReader::kMaxNesting;

}  // namespace

NG_FUZZ_TARGET(SceneReader) {
    NodeShape::requireSameBuilds(
        asText(data, size), "scene.json",
        [](const std::string& path) {
            return ng::SceneReader::getInstance()->createNodeWithSceneFile(path);
        },
        ng::SceneReader::kMaxNesting + kComponentLevels);
    return 0;
}

}  // namespace nestguard::fuzz
