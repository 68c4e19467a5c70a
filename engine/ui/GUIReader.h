#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/JsonFileCache.h"

namespace ng {

class Widget;

// Builds widget trees from layout files (the format is in docs/formats.md). Each file is
// read and parsed once and kept; every load builds fresh widgets from the kept parse, so
// changing one loaded tree never shows in the next. Main thread only.
class GUIReader {
public:
    // Widgets nested deeper than this (the root counting as 1) are left out, with a log line
    // naming the widget whose children were cut; the rest of the tree is kept.
    static constexpr int kMaxNesting = 64;

    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static GUIReader* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    GUIReader() = default;

    // The root widget of the layout file `name` (resolved through the search paths),
    // autoreleased; null, with a log line, when the file is missing, is not valid JSON, has
    // no "root" object or names an unknown widget type anywhere.
    Widget* widgetFromJsonFile(const std::string& name);
    // The same from an already parsed widget object; `source` names it in log lines.
    Widget* widgetFromJson(const nlohmann::json& widget, const std::string& source);

    // Forgets every kept parse (asset folders changed, tests).
    void purgeCache() { files_.clear(); }

private:
    // The widget of `object` at nesting level `level` (the root is 1) and its children.
    Widget* buildWidget(const nlohmann::json& object, const std::string& source, int level);

    JsonFileCache files_{"layout"};
};

}  // namespace ng
