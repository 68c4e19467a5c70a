/*
 * Registers the armatures read from skeleton files and hands them out by name as shared, constant
 * data. A request resolves the file name to a path, reads and parses the text, then stores the
 * path and the armatures together. The path is stored after parsing has succeeded, so a missing or
 * rejected file leaves no trace and a later request tries it again.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

// Decodes the pictures now, so that the first armature built from the file does not stall a
// frame of play.
void preloadPictures(const ArmatureData& armature) {
    for (const BoneData& bone : armature.bones) {
        for (const DisplayData& display : bone.displays) {
            TextureCache::getInstance()->addImage(display.image);
        }
    }
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    return &ServiceSlot<ArmatureDataManager>::current();
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        log("skeleton file \"%s\" not found; no armatures registered", file.c_str());
        return false;
    }
    // The path is compared, not the name asked for, so a second spelling that resolves to the same
    // file stops here without reading it.
    if (files_.contains(path)) {
        return true;
    }
    std::string text = files->getStringFromFile(path);
    auto armatures = ArmatureFileReader::parse(text, file, FileUtils::folderOf(path));
    if (!armatures) {
        return false;
    }
    registerArmatures(path, std::move(*armatures));
    return true;
}

void ArmatureDataManager::registerArmatures(
    const std::string& file, std::vector<std::shared_ptr<const ArmatureData>> armatures) {
    files_.insert(file);
    for (auto& armature : armatures) {
        if (armatures_.contains(armature->name)) {
            log("armature \"%s\" of \"%s\" is already registered by another file; kept the first",
                armature->name.c_str(), file.c_str());
            continue;
        }
        // Comes after the duplicate check, so a skipped armature costs no picture loading here.
        preloadPictures(*armature);
        armatures_.emplace(armature->name, std::move(armature));
    }
}

bool ArmatureDataManager::isFileLoaded(const std::string& file) const {
    // An unresolvable name gives an empty path, which addArmatureFileInfo never stores, so the
    // answer is false.
    return files_.contains(FileUtils::getInstance()->fullPathForFilename(file));
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeAll() {
    files_.clear();
    armatures_.clear();
    // Pictures are known by their armature's data, whose address a new one may take.
    posePictures_.clear();
}

}  // namespace ng
