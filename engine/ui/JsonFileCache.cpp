/*
 * Reads JSON files through FileUtils and keeps the "root" object of each good one under the name
 * it was asked for. A failed parse logs its reason and gives null, which is not stored.
 */
#include "engine/ui/JsonFileCache.h"

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

namespace ng {

std::shared_ptr<const nlohmann::json> JsonFileCache::getRoot(const std::string& name) {
    if (auto it = roots_.find(name); it != roots_.end()) {
        // A hit never looks at the file again, so an edit on disk shows only after clear().
        return it->second;
    }
    auto root = parse(name);
    if (root != nullptr) {
        roots_.emplace(name, root);
    }
    return root;
}

std::shared_ptr<const nlohmann::json> JsonFileCache::parse(const std::string& name) const {
    FileUtils& files = *FileUtils::getInstance();
    if (!files.isFileExist(name)) {
        log("%s file \"%s\" not found", kind_.c_str(), name.c_str());
        return nullptr;
    }
    auto document = JsonDocument::parse(files.getStringFromFile(name), name);
    if (!document) {
        log("%s file \"%s\" is not valid JSON", kind_.c_str(), name.c_str());
        return nullptr;
    }
    // The order matters: the key may be looked up only once the document is known to be an object
    // that contains it.
    if (!document->is_object() || !document->contains("root") || !(*document)["root"].is_object()) {
        log("%s file \"%s\" has no \"root\" object", kind_.c_str(), name.c_str());
        return nullptr;
    }
    return std::make_shared<const nlohmann::json>(std::move((*document)["root"]));
}

}  // namespace ng
