#include "engine/armature/ArmatureFileReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

using Json = nlohmann::json;

// Field readers that never throw: a missing field gives the fallback, a field of the wrong
// type is logged and gives the fallback too.
class Fields {
public:
    Fields(const Json& object, const std::string& where) : object_(object), where_(where) {}

    float number(const char* key, float fallback) const {
        const Json* field = find(key, &Json::is_number, "a number");
        return field != nullptr ? field->get<float>() : fallback;
    }
    int integer(const char* key, int fallback) const {
        const Json* field = find(key, &Json::is_number, "a number");
        return field != nullptr ? static_cast<int>(std::lround(field->get<double>())) : fallback;
    }
    bool boolean(const char* key, bool fallback) const {
        const Json* field = find(key, &Json::is_boolean, "true or false");
        return field != nullptr ? field->get<bool>() : fallback;
    }
    std::string string(const char* key) const {
        const Json* field = find(key, &Json::is_string, "a string");
        return field != nullptr ? field->get<std::string>() : std::string();
    }
    const Json* array(const char* key) const { return find(key, &Json::is_array, "a list"); }
    const Json* object(const char* key) const { return find(key, &Json::is_object, "an object"); }
    bool has(const char* key) const { return object_.contains(key); }
    const std::string& where() const { return where_; }

private:
    const Json* find(const char* key, bool (Json::*isType)() const noexcept,
                     const char* expected) const {
        auto it = object_.find(key);
        if (it == object_.end()) {
            return nullptr;
        }
        if (!((*it).*isType)()) {
            log("%s: \"%s\" should be %s; using the default", where_.c_str(), key, expected);
            return nullptr;
        }
        return &*it;
    }

    const Json& object_;
    std::string where_;
};

std::string resolveImage(const std::string& image, const std::string& folder) {
    if (!folder.empty() && !image.empty() && image.front() != '/' &&
        FileUtils::getInstance()->isFileExist(folder + image)) {
        return folder + image;
    }
    return image;
}

DisplayData readDisplay(const Fields& fields, const std::string& folder) {
    DisplayData display;
    display.image = resolveImage(fields.string("image"), folder);
    display.position = {fields.number("x", 0), fields.number("y", 0)};
    display.rotation = fields.number("rotation", 0);
    display.scaleX = fields.number("scaleX", 1);
    display.scaleY = fields.number("scaleY", 1);
    return display;
}

std::optional<BoneData> readBone(const Json& json, const ArmatureData& armature,
                                 const std::string& where, const std::string& folder) {
    if (!json.is_object()) {
        log("%s: a bone is not an object; skipped", where.c_str());
        return std::nullopt;
    }
    Fields fields(json, where);
    BoneData bone;
    bone.name = fields.string("name");
    if (bone.name.empty() || armature.findBone(bone.name) >= 0) {
        log("%s: bone without a name or named twice (\"%s\"); skipped", where.c_str(),
            bone.name.c_str());
        return std::nullopt;
    }
    std::string parent = fields.string("parent");
    if (!parent.empty()) {
        bone.parent = armature.findBone(parent);
        if (bone.parent < 0) {
            log("%s: bone \"%s\" has parent \"%s\", which is not listed before it; made a root "
                "bone",
                where.c_str(), bone.name.c_str(), parent.c_str());
        }
    }
    bone.position = {fields.number("x", 0), fields.number("y", 0)};
    bone.rotation = fields.number("rotation", 0);
    bone.scaleX = fields.number("scaleX", 1);
    bone.scaleY = fields.number("scaleY", 1);
    bone.z = fields.integer("z", 0);
    bone.displayIndex = fields.integer("displayIndex", 0);
    if (const Json* displays = fields.array("displays")) {
        for (const Json& display : *displays) {
            bone.displays.push_back(
                readDisplay(Fields(display, where + " bone " + bone.name), folder));
        }
    }
    return bone;
}

BoneKey readKey(const Fields& fields) {
    BoneKey key;
    key.frame = fields.integer("frame", 0);
    key.pose.offset = {fields.number("x", 0), fields.number("y", 0)};
    key.pose.rotation = fields.number("rotation", 0);
    key.pose.scaleX = fields.number("scaleX", 1);
    key.pose.scaleY = fields.number("scaleY", 1);
    key.pose.opacity = std::clamp(fields.number("opacity", 255), 0.0f, 255.0f);
    if (fields.has("display")) {
        key.display = fields.integer("display", -1);
    }
    key.tween = fields.boolean("tween", true);
    return key;
}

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
            BoneKey read = readKey(Fields(key, where + " bone " + boneName));
            if (!key.is_object() || read.frame < 0 || read.frame > movement.frames) {
                log("%s: key of bone \"%s\" outside frames 0..%d; ignored", where.c_str(),
                    boneName.c_str(), movement.frames);
                continue;
            }
            out.push_back(read);
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const BoneKey& a, const BoneKey& b) { return a.frame < b.frame; });
    }
}

void readEvents(const Json& events, const ArmatureData& armature, MovementData& movement,
                const std::string& where) {
    for (const Json& json : events) {
        Fields fields(json, where);
        FrameEventData event;
        event.frame = fields.integer("frame", -1);
        event.name = fields.string("name");
        if (!json.is_object() || event.frame < 0 || event.frame > movement.frames) {
            log("%s: frame event \"%s\" outside frames 0..%d; ignored", where.c_str(),
                event.name.c_str(), movement.frames);
            continue;
        }
        std::string bone = fields.string("bone");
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
    Fields fields(json, where);
    MovementData movement;
    movement.name = fields.string("name");
    movement.frames = fields.integer("frames", 0);
    if (movement.name.empty() || movement.frames < 1 || armature.findMovement(movement.name) >= 0) {
        log("%s: movement \"%s\" has no name, fewer than 1 frame or a name used twice; skipped",
            where.c_str(), movement.name.c_str());
        return std::nullopt;
    }
    movement.loop = fields.boolean("loop", false);
    movement.durationTo = std::max(fields.integer("durationTo", 0), 0);
    movement.boneKeys.resize(armature.bones.size());
    std::string inner = where + " movement " + movement.name;
    if (const Json* keys = fields.object("bones")) {
        readBoneKeys(*keys, armature, movement, inner);
    }
    if (const Json* events = fields.array("events")) {
        readEvents(*events, armature, movement, inner);
    }
    return movement;
}

std::shared_ptr<const ArmatureData> readArmature(const Json& json, const std::string& fileName,
                                                 const std::string& folder) {
    Fields fields(json, fileName);
    auto armature = std::make_shared<ArmatureData>();
    armature->name = fields.string("name");
    if (!json.is_object() || armature->name.empty()) {
        log("%s: an armature without a name; skipped", fileName.c_str());
        return nullptr;
    }
    std::string where = fileName + " armature " + armature->name;
    if (const Json* bones = fields.array("bones")) {
        for (const Json& bone : *bones) {
            if (auto read = readBone(bone, *armature, where, folder)) {
                armature->bones.push_back(std::move(*read));
            }
        }
    }
    if (const Json* movements = fields.array("movements")) {
        for (const Json& movement : *movements) {
            if (auto read = readMovement(movement, *armature, where)) {
                armature->movements.push_back(std::move(*read));
            }
        }
    }
    return armature;
}

}  // namespace

std::optional<std::vector<std::shared_ptr<const ArmatureData>>> ArmatureFileReader::parse(
    const std::string& text, const std::string& fileName, const std::string& folder) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("armatures") ||
        !root["armatures"].is_array()) {
        log("%s: not a skeletal-animation file (no \"armatures\" list)", fileName.c_str());
        return std::nullopt;
    }
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    for (const Json& json : root["armatures"]) {
        if (auto armature = readArmature(json, fileName, folder)) {
            armatures.push_back(std::move(armature));
        }
    }
    return armatures;
}

}  // namespace ng
