#include "engine/effect/EffectReader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

using Json = nlohmann::json;

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string resolvePicture(const std::string& picture, const std::string& folder) {
    if (!folder.empty() && !picture.empty() && picture.front() != '/' &&
        FileUtils::getInstance()->isFileExist(folder + picture)) {
        return folder + picture;
    }
    return picture;
}

// The value of `key` when it has the type `isType` tests for; otherwise (logged when present)
// null.
const Json* field(const Json& root, const char* key, bool (Json::*isType)() const noexcept,
                  const std::string& fileName) {
    auto it = root.find(key);
    if (it == root.end()) {
        return nullptr;
    }
    if (!((*it).*isType)()) {
        log("%s: \"%s\" has the wrong type; using the default", fileName.c_str(), key);
        return nullptr;
    }
    return &*it;
}

bool readFrames(const Json& root, const std::string& fileName, const std::string& folder,
                EffectData& effect) {
    const Json* frames = field(root, "frames", &Json::is_array, fileName);
    if (frames == nullptr) {
        return false;
    }
    for (const Json& frame : *frames) {
        if (!frame.is_string()) {
            log("%s: a frame is not a picture name; skipped", fileName.c_str());
            continue;
        }
        effect.frames.push_back(resolvePicture(frame.get<std::string>(), folder));
    }
    return !effect.frames.empty();
}

}  // namespace

EffectReader* EffectReader::getInstance() {
    static EffectReader instance;
    return &instance;
}

std::optional<EffectData> EffectReader::parse(const std::string& text, const std::string& fileName,
                                              const std::string& folder) {
    Json root = Json::parse(text, nullptr, false);
    EffectData effect;
    if (root.is_discarded() || !root.is_object() || !readFrames(root, fileName, folder, effect)) {
        log("%s: not an effect file (no \"frames\" list of pictures)", fileName.c_str());
        return std::nullopt;
    }
    const Json* name = field(root, "name", &Json::is_string, fileName);
    effect.name = name != nullptr ? name->get<std::string>() : fileName;
    if (const Json* rate = field(root, "frameRate", &Json::is_number, fileName)) {
        if (rate->get<float>() > 0) {
            effect.frameRate = rate->get<float>();
        } else {
            log("%s: \"frameRate\" must be above 0; using 30", fileName.c_str());
        }
    }
    if (const Json* loop = field(root, "loop", &Json::is_boolean, fileName)) {
        effect.loop = loop->get<bool>();
    }
    if (const Json* remove = field(root, "removeAtEnd", &Json::is_boolean, fileName)) {
        effect.removeAtEnd = remove->get<bool>();
    }
    return effect;
}

std::shared_ptr<const EffectData> EffectReader::load(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    // "effect/baozha" may also be the folder of the effect's pictures.
    if (std::error_code error; path.empty() || !std::filesystem::is_regular_file(path, error)) {
        path = files->fullPathForFilename(name + ".json");
    }
    if (path.empty()) {
        log("effect file \"%s\" not found", name.c_str());
        return nullptr;
    }
    auto effect = parse(files->getStringFromFile(path), name, folderOf(path));
    if (!effect) {
        return nullptr;
    }
    // Decoded now, so that reading a file once preloads its pictures too.
    for (const std::string& picture : effect->frames) {
        TextureCache::getInstance()->addImage(picture);
    }
    auto data = std::make_shared<const EffectData>(std::move(*effect));
    cache_.emplace(name, data);
    return data;
}

EffectAnimation* EffectReader::createEffect(const std::string& name, Node* owner) {
    auto data = load(name);
    return data != nullptr ? EffectAnimation::create(std::move(data), owner) : nullptr;
}

}  // namespace ng
