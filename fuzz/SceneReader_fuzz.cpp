// Scene files: a file the reader takes builds the same node tree every time (the second build
// comes from the kept parse), within the nesting limit, whatever its components name.

#include <string>

#include "engine/ui/SceneNode.h"
#include "engine/ui/SceneReader.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NodeShape.h"

namespace nestguard::fuzz {

namespace {

// Below each scene node hang its components' nodes: a layout's whole widget tree, or an
// armature and its bones.
constexpr int kComponentLevels = 3 * 64;

}  // namespace

NG_FUZZ_TARGET(SceneReader) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string path = engine.writeScratch("scene.json", asText(data, size));

    ng::SceneReader* reader = ng::SceneReader::getInstance();
    ng::SceneNode* first = reader->createNodeWithSceneFile(path);
    ng::SceneNode* second = reader->createNodeWithSceneFile(path);
    NodeShape::requireSameBuilds(first, second, ng::SceneReader::kMaxNesting + kComponentLevels);
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
