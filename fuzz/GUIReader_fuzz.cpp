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
    require((first == nullptr) == (second == nullptr), "a layout is taken both times or neither");
    if (first) {
        require(first != second, "every build makes fresh widgets");
        NodeShape shape = NodeShape::of(*first);
        require(shape.text == NodeShape::of(*second).text,
                "a layout built twice gives the same tree");
        require(shape.depth <= ng::GUIReader::kMaxNesting * kNodesPerWidgetLevel,
                "a widget tree stays within the nesting limit");
    }
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
