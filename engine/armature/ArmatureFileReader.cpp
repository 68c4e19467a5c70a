/*
 * Builds armature data from JSON text, working down from the file to its armatures, then their
 * bones and displays, then their movements with keys and events. Bones are read before movements
 * because keys and events name bones, and those names become indexes into the finished bone list.
 * A reader returns nullopt or null for an armature, bone or movement it rejects, and its caller
 * leaves that part out and goes on. The `where` text grows on the way down, so that a log line
 * tells which armature or movement it is about.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/JsonDocument.h"
#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

using Json = nlohmann::json;

// Absent fields fall back to values that leave the picture unturned, unscaled and centred on the
// bone's origin.
DisplayData readDisplay(const JsonFields& fields, const std::string& folder) {
    DisplayData display;
    display.image = FileUtils::getInstance()->resolveBeside(fields.getString("image"), folder);
    display.position = {fields.getFloat("x", 0), fields.getFloat("y", 0)};
    display.rotation = fields.getFloat("rotation", 0);
    display.scaleX = fields.getFloat("scaleX", 1);
    display.scaleY = fields.getFloat("scaleY", 1);
    return display;
}

// `armature` holds just the bones accepted so far, as readArmature appends each one after this
// returns. Both the duplicate check and the parent lookup rely on that.
std::optional<BoneData> readBone(const Json& json, const ArmatureData& armature,
                                 const std::string& where, const std::string& folder) {
    if (!json.is_object()) {
        log("%s: a bone is not an object; skipped", where.c_str());
        return std::nullopt;
    }
    JsonFields fields(json, where);
    BoneData bone;
    bone.name = fields.getString("name");
    if (bone.name.empty() || armature.findBone(bone.name) >= 0) {
        log("%s: bone without a name or named twice (\"%s\"); skipped", where.c_str(),
            bone.name.c_str());
        return std::nullopt;
    }
    std::string parent = fields.getString("parent");
    if (!parent.empty()) {
        // Searching the earlier bones alone keeps a parent's index below its child's, so there can
        // be no cycle and poses can be worked out in list order. With "arm" listed before "hand",
        // hand gets parent 0; listed the other way round, hand finds nothing and becomes a root
        // bone.
        bone.parent = armature.findBone(parent);
        if (bone.parent < 0) {
            log("%s: bone \"%s\" has parent \"%s\", which is not listed before it; made a root "
                "bone",
                where.c_str(), bone.name.c_str(), parent.c_str());
        }
    }
    bone.position = {fields.getFloat("x", 0), fields.getFloat("y", 0)};
    bone.rotation = fields.getFloat("rotation", 0);
    bone.scaleX = fields.getFloat("scaleX", 1);
    bone.scaleY = fields.getFloat("scaleY", 1);
    bone.z = fields.getInt("z", 0);
    // The index is not checked against the display list here. Bone::showDisplay refuses one that
    // is out of range, and the new bone then shows nothing.
    bone.displayIndex = fields.getInt("displayIndex", 0);
    for (const Json& display : fields.getArray("displays")) {
        bone.displays.push_back(
            readDisplay(JsonFields(display, where + " bone " + bone.name), folder));
    }
    return bone;
}

BoneKey readKey(const JsonFields& fields) {
    BoneKey key;
    key.frame = fields.getInt("frame", 0);
    key.pose.offset = {fields.getFloat("x", 0), fields.getFloat("y", 0)};
    key.pose.rotation = fields.getFloat("rotation", 0);
    key.pose.scaleX = fields.getFloat("scaleX", 1);
    key.pose.scaleY = fields.getFloat("scaleY", 1);
    key.pose.opacity = std::clamp(fields.getFloat("opacity", 255), 0.0f, 255.0f);
    // Without this field the optional stays empty and the key leaves the picture alone, unlike an
    // explicit -1, which hides it.
    if (fields.has("display")) {
        key.display = fields.getInt("display", -1);
    }
    key.tween = fields.getBool("tween", true);
    return key;
}

// Needs movement.boneKeys already sized to the bone count, since it is indexed by bone without a
// further check.
void readBoneKeys(const Json& keysByBone, const ArmatureData& armature, MovementData& movement,
                  const std::string& where) {
    for (const auto& [boneName, keys] : keysByBone.items()) {
        int bone = armature.findBone(boneName);
        if (bone < 0 || !keys.is_array()) {
            log("%s: keys for unknown bone \"%s\" (or not a list); ignored", where.c_str(),
                boneName.c_str());
            continue;
        }
        auto& out = movement.boneKeys[static_cast<std::size_t>(bone)];
        for (const Json& key : keys) {
            BoneKey read = readKey(JsonFields(key, where + " bone " + boneName));
            // The last frame itself is allowed: in a movement of 30 frames, keys at 0 and 30 are
            // kept and one at 31 is dropped.
            if (!key.is_object() || read.frame < 0 || read.frame > movement.frames) {
                log("%s: key of bone \"%s\" outside frames 0..%d; ignored", where.c_str(),
                    boneName.c_str(), movement.frames);
                continue;
            }
            out.push_back(read);
        }
        // MovementData::sample finds its key by binary search and so needs frame order. Being
        // stable, the sort keeps file order among keys of equal frame, of which sample uses the
        // last.
        std::stable_sort(out.begin(), out.end(),
                         [](const BoneKey& a, const BoneKey& b) { return a.frame < b.frame; });
    }
}

void readEvents(const Json& events, const ArmatureData& armature, MovementData& movement,
                const std::string& where) {
    for (const Json& json : events) {
        JsonFields fields(json, where);
        FrameEventData event;
        // The default of -1 makes an event without a frame fail the range check below, whereas a
        // key without one lands on frame 0.
        event.frame = fields.getInt("frame", -1);
        event.name = fields.getString("name");
        if (!json.is_object() || event.frame < 0 || event.frame > movement.frames) {
            log("%s: frame event \"%s\" outside frames 0..%d; ignored", where.c_str(),
                event.name.c_str(), movement.frames);
            continue;
        }
        std::string bone = fields.getString("bone");
        // A missing or unknown bone gives a negative index, which is raised to 0, so the event is
        // kept.
        event.bone = std::max(armature.findBone(bone), 0);
        if (!bone.empty() && armature.findBone(bone) < 0) {
            log("%s: frame event \"%s\" names unknown bone \"%s\"; reported with the first bone",
                where.c_str(), event.name.c_str(), bone.c_str());
        }
        movement.events.push_back(event);
    }
    std::stable_sort(
        movement.events.begin(), movement.events.end(),
        [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
}

std::optional<MovementData> readMovement(const Json& json, const ArmatureData& armature,
                                         const std::string& where) {
    if (!json.is_object()) {
        log("%s: a movement is not an object; skipped", where.c_str());
        return std::nullopt;
    }
    JsonFields fields(json, where);
    MovementData movement;
    movement.name = fields.getString("name");
    movement.frames = fields.getInt("frames", 0);
    if (movement.name.empty() || movement.frames < 1 || armature.findMovement(movement.name) >= 0) {
        log("%s: movement \"%s\" has no name, fewer than 1 frame or a name used twice; skipped",
            where.c_str(), movement.name.c_str());
        return std::nullopt;
    }
    movement.loop = fields.getBool("loop", false);
    movement.durationTo = std::max(fields.getInt("durationTo", 0), 0);
    // Gives each bone a key list, empty until readBoneKeys fills it, so this must come first. A
    // list left empty makes sample return the rest pose.
    movement.boneKeys.resize(armature.bones.size());
    std::string inner = where + " movement " + movement.name;
    if (const Json* keys = fields.getObject("bones")) {
        readBoneKeys(*keys, armature, movement, inner);
    }
    readEvents(fields.getArray("events"), armature, movement, inner);
    return movement;
}

std::shared_ptr<const ArmatureData> readArmature(const Json& json, const std::string& fileName,
                                                 const std::string& folder) {
    JsonFields fields(json, fileName);
    auto armature = std::make_shared<ArmatureData>();
    armature->name = fields.getString("name");
    if (!json.is_object() || armature->name.empty()) {
        log("%s: an armature without a name; skipped", fileName.c_str());
        return nullptr;
    }
    std::string where = fileName + " armature " + armature->name;
    for (const Json& bone : fields.getArray("bones")) {
        if (auto read = readBone(bone, *armature, where, folder)) {
            armature->bones.push_back(std::move(*read));
        }
    }
    for (const Json& movement : fields.getArray("movements")) {
        if (auto read = readMovement(movement, *armature, where)) {
            armature->movements.push_back(std::move(*read));
        }
    }
    return armature;
}

}  // namespace

std::optional<std::vector<std::shared_ptr<const ArmatureData>>> ArmatureFileReader::parse(
    const std::string& text, const std::string& fileName, const std::string& folder) {
    std::optional<Json> root = JsonDocument::parse(text, fileName);
    // `list` points into `root`, so `root` has to stay alive until the loop below is done.
    const Json* list = root ? JsonFields(*root, fileName).find("armatures") : nullptr;
    if (list == nullptr || !list->is_array()) {
        log("%s: not a skeletal-animation file (no \"armatures\" list)", fileName.c_str());
        return std::nullopt;
    }
    // An empty result still counts as success: a file whose armatures are all skipped gives an
    // empty vector, not nullopt.
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    for (const Json& json : *list) {
        if (auto armature = readArmature(json, fileName, folder)) {
            armatures.push_back(std::move(armature));
        }
    }
    return armatures;
}

}  // namespace ng
