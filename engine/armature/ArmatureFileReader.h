#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace ng {

// Reads the text of a skeletal-animation file (".ExportJson", described in docs/formats.md).
class ArmatureFileReader {
public:
    // The armatures of `text`, or nullopt (with a log line) when it is not such a file at all.
    // Faulty parts (an armature without a name, a movement without frames, a key of an unknown
    // bone, ...) are logged and left out; the rest is kept. `fileName` names the file in log
    // lines; pictures are looked for first in `folder` (ending in '/', or "" for none), then
    // through the search paths.
    static std::optional<std::vector<std::shared_ptr<const ArmatureData>>> parse(
        const std::string& text, const std::string& fileName, const std::string& folder);
};

}  // namespace ng
