/*
 * Finds textures by name, going from the textures held, to the names known to have failed, to a
 * load through FileUtils and Texture::fromFile. Both outcomes of a load are kept, so a failed name
 * is not tried again until addTexture supplies it or removeAllTextures empties both tables.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/render/Texture.h"
#include "engine/store/FileUtils.h"

namespace ng {

TextureCache* TextureCache::getInstance() {
    return &ServiceSlot<TextureCache>::current();
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second;
    }
    if (name.empty() || missing_.contains(name)) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture = load(name);
    if (texture == nullptr) {
        missing_.insert(name);
        return nullptr;
    }
    textures_.emplace(name, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log("picture %s not found", name.c_str());
        return nullptr;
    }
    return Texture::fromFile(path, name);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // With load failures kept out by addImage too, the table never holds null, which decodeAll
    // relies on.
    if (texture == nullptr) {
        return;
    }
    // Should removeUnusedTextures later drop this texture, addImage then tries the file again
    // instead of answering null.
    missing_.erase(name);
    textures_[name] = std::move(texture);
}

void TextureCache::decodeAll() {
    for (const auto& [name, texture] : textures_) {
        texture->getSurface();
    }
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the table's own reference; a caller still holding the texture makes it at
    // least 2.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    missing_.clear();
}

}  // namespace ng
