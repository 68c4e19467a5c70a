// Layout files: a file the reader takes builds the same widget tree every time it is asked
// for (the second build comes from the kept parse), within the nesting limit.

#include <string>

#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NodeShape.h"

namespace nestguard::fuzz {

namespace {

// A widget may hold a few nodes of its own below it (a scroll view's inner container, a
// button's title); this allows for them on every level.
constexpr int kNodesPerWidgetLevel = 3;

}  // namespace

NG_FUZZ_TARGET(GUIReader) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string path = engine.writeScratch("layout.json", asText(data, size));

    ng::GUIReader* reader = ng::GUIReader::getInstance();
    ng::Widget* first = reader->widgetFromJsonFile(path);
    ng::Widget* second = reader->widgetFromJsonFile(path);
    NodeShape::requireSameBuilds(first, second, ng::GUIReader::kMaxNesting * kNodesPerWidgetLevel);
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
