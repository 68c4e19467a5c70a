#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace ng {

// Editor files parsed once and kept by name. Only good parses are kept: a file that was
// missing or broken is read again next time (it may have been fixed). Main thread only.
class JsonFileCache {
public:
    // `kind` names the files in log lines ("layout", "scene").
    explicit JsonFileCache(std::string kind) : kind_(std::move(kind)) {}

    // The "root" object of file `name` (resolved through the search paths); null, with a log
    // line, when the file is missing, is not valid JSON or has no "root" object.
    std::shared_ptr<const nlohmann::json> getRoot(const std::string& name);
    void clear() { roots_.clear(); }

private:
    std::shared_ptr<const nlohmann::json> parse(const std::string& name) const;

    std::string kind_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> roots_;
};

}  // namespace ng
