#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/PosePictures.h"

namespace ng {

// The skeletons the game has registered, by armature name. Main thread only.
class ArmatureDataManager {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static ArmatureDataManager* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    ArmatureDataManager() = default;

    // Reads the skeletal-animation file `file` (found through FileUtils' search paths) and
    // registers its armatures. A file is read once: asking again for a file already read does
    // nothing. True when the file's armatures are registered; false, with a log line and
    // nothing registered, when the file is missing or is not a skeletal-animation file. An
    // armature name already registered by another file keeps its first definition (logged).
    // Pictures are looked for first in the file's own folder, then through the search paths,
    // and are loaded into the texture cache at once.
    bool addArmatureFileInfo(const std::string& file);
    bool isFileLoaded(const std::string& file) const;

    // The armature called `name`, or null when no registered file has one.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

    // Forgets every file and armature (tests; armatures already built keep their data).
    void removeAll();

    // The pictures of the poses of this set's skeletons: they are known by their armature's
    // data, so they go with it.
    PosePictures& posePictures() { return posePictures_; }

private:
    void registerArmatures(const std::string& file,
                           std::vector<std::shared_ptr<const ArmatureData>> armatures);

    // Keyed by the resolved path, so that two names of one file read it once.
    std::unordered_set<std::string> files_;
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    PosePictures posePictures_;
};

}  // namespace ng
