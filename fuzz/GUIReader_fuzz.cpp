// Layout files: a file the reader takes builds the same widget tree every time it is asked
// for (the second build comes from the kept parse), within the nesting limit.

#include <string>

#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NodeShape.h"

namespace nestguard::fuzz {

namespace {

// A widget may hold a few nodes of its own below it (a scroll view's inner container, a
// button's title); this allows for them on every level.
constexpr int kNodesPerWidgetLevel = 3;

}  // namespace

NG_FUZZ_TARGET(GUIReader) {
    NodeShape::requireSameBuilds(
        asText(data, size), "layout.json",
        [](const std::string& path) {
            return ng::GUIReader::getInstance()->widgetFromJsonFile(path);
        },
        ng::GUIReader::kMaxNesting * kNodesPerWidgetLevel);
    return 0;
}

}  // namespace nestguard::fuzz
