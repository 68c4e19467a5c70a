#pragma once

#include <array>
#include <memory>

#include <SDL_render.h>

#include "engine/render/Texture.h"

namespace ng {

// One texture as uploaded to one SdlRenderer, with the mirrored copies that software drawing
// made of it. The renderer is held weakly: once it is gone (and SDL freed its textures with
// it), there is nothing left to free.
class SdlTextureHandle : public TextureHandle {
public:
    // How a copy is mirrored: left to right, top to bottom, or both.
    enum Mirror { kMirrorX = 1, kMirrorY = 2, kMirrorXY = 3 };

    // What the renderer does when a handle lets go of one of its SDL textures.
    class Owner {
    public:
        virtual void forgetTexture(SDL_Texture* texture) = 0;

    protected:
        virtual ~Owner() = default;
    };

    SdlTextureHandle(SDL_Texture* texture, bool target, std::weak_ptr<Owner*> owner);
    ~SdlTextureHandle() override;
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;

    bool isAlive() const override { return !owner_.expired(); }
    SDL_Texture* texture() const { return texture_; }
    // A render target (drawn into) rather than a picture uploaded from its pixels.
    bool isTarget() const { return target_; }

    // The copy mirrored `which` way, or null before one was kept.
    SDL_Texture* mirrored(Mirror which) const { return mirrors_[which - 1]; }
    void keepMirrored(Mirror which, SDL_Texture* copy);
    // Lets the mirrored copies go (the pixels they were made of changed).
    void forgetMirrored();

private:
    void release(SDL_Texture* texture) const;

    SDL_Texture* texture_;
    bool target_;
    std::weak_ptr<Owner*> owner_;
    std::array<SDL_Texture*, 3> mirrors_{};
};

}  // namespace ng
