#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ng {

class Texture;

// The pictures loaded so far, by name. Names resolve through FileUtils' search paths; a PNG is
// measured from its header at load and decoded on the CPU (SDL_image) when it is first drawn
// or read, so sizes are known without a renderer and a run that draws nothing decodes nothing.
// Main thread only.
class TextureCache {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static TextureCache* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    TextureCache() = default;

    // The picture called `name`, loaded on first use; null when it is missing or unreadable
    // (logged once per name; later calls stay quiet and return null too).
    std::shared_ptr<Texture> addImage(const std::string& name);
    // The picture if it is already loaded, else null; loads nothing.
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    // Keeps `texture` under `name` (pictures made in code).
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);

    // Decodes every loaded picture that still waits, so that a window's first frames do not
    // stall on them.
    void decodeAll();

    // Forgets pictures nothing else holds.
    void removeUnusedTextures();
    // Forgets every picture and every remembered miss (search paths changed, tests).
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

private:
    std::shared_ptr<Texture> load(const std::string& name);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_set<std::string> missing_;
};

}  // namespace ng
