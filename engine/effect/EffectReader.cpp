/*
 * Turns JSON effect files into shared, read-only effect data and new nodes that play it.
 * createEffect goes through load, which answers from cache_ or else finds the file, parses it,
 * loads its pictures into the texture cache and remembers the result. parse itself stores nothing,
 * so it also serves text that never came from load.
 */
#include "engine/effect/EffectReader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/JsonDocument.h"
#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

using Json = nlohmann::json;

// Entries that are not strings are dropped one by one instead of failing the file: ["a.png", 7,
// "b.png"] gives two pictures, while [7] leaves none and gives false.
bool readFrames(const JsonFields& fields, const std::string& folder, EffectData& effect) {
    for (const Json& frame : fields.getArray("frames")) {
        if (!frame.is_string()) {
            log("%s: a frame is not a picture name; skipped", fields.getSource().c_str());
            continue;
        }
        effect.frames.push_back(
            FileUtils::getInstance()->resolveBeside(frame.get<std::string>(), folder));
    }
    return !effect.frames.empty();
}

}  // namespace

EffectReader* EffectReader::getInstance() {
    return &ServiceSlot<EffectReader>::current();
}

std::optional<EffectData> EffectReader::parse(const std::string& text, const std::string& fileName,
                                              const std::string& folder) {
    // Text that is not JSON reads as null, an object without fields.
    const Json root = JsonDocument::parse(text, fileName).value_or(Json());
    JsonFields fields(root, fileName);
    EffectData effect;
    if (!readFrames(fields, folder, effect)) {
        log("%s: not an effect file (no \"frames\" list of pictures)", fileName.c_str());
        return std::nullopt;
    }
    effect.name = fields.getString("name", fileName);
    // The default of 30 goes in as the fallback. 0, a negative rate and NaN all fail the test
    // below and leave 30 in place, which keeps the division in duration() valid.
    float rate = fields.getFloat("frameRate", effect.frameRate);
    if (rate > 0) {
        effect.frameRate = rate;
    } else {
        log("%s: \"frameRate\" must be above 0; using %g", fileName.c_str(), effect.frameRate);
    }
    effect.loop = fields.getBool("loop", effect.loop);
    effect.removeAtEnd = fields.getBool("removeAtEnd", effect.removeAtEnd);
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
    // The folder comes from the path really found, so pictures resolve beside the file itself,
    // while log lines and the default effect name use the name asked for.
    auto effect = parse(files->getStringFromFile(path), name, FileUtils::folderOf(path));
    if (!effect) {
        return nullptr;
    }
    // Decoded now, so that reading a file once preloads its pictures too.
    for (const std::string& picture : effect->frames) {
        TextureCache::getInstance()->addImage(picture);
    }
    auto data = std::make_shared<const EffectData>(std::move(*effect));
    // The key is the name as asked: "fire" and "fire.json" get separate entries even when both
    // lead to one file.
    cache_.emplace(name, data);
    return data;
}

EffectAnimation* EffectReader::createEffect(const std::string& name, Node* owner) {
    auto data = load(name);
    return data != nullptr ? EffectAnimation::create(std::move(data), owner) : nullptr;
}

}  // namespace ng
