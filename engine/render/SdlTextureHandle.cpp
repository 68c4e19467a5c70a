/*
 * Hands SDL textures back to the renderer that made them through a weak link, so a handle that
 * outlives its renderer frees nothing.
 */
#include "engine/render/SdlTextureHandle.h"

#include <utility>

namespace ng {

SdlTextureHandle::SdlTextureHandle(SDL_Texture* texture, bool target, std::weak_ptr<Owner*> owner)
    : texture_(texture), target_(target), owner_(std::move(owner)) {}

SdlTextureHandle::~SdlTextureHandle() {
    forgetMirrored();
    release(texture_);
}

void SdlTextureHandle::keepMirrored(Mirror which, SDL_Texture* copy) {
    // Mirror values start at 1, so kMirrorXY (3) uses slot 2; the copy held there before is
    // released.
    release(std::exchange(mirrors_[which - 1], copy));
}

void SdlTextureHandle::forgetMirrored() {
    for (SDL_Texture*& copy : mirrors_) {
        release(std::exchange(copy, nullptr));
    }
}

void SdlTextureHandle::release(SDL_Texture* texture) const {
    if (texture == nullptr) {
        return;
    }
    if (std::shared_ptr<Owner*> owner = owner_.lock()) {
        (*owner)->forgetTexture(texture);
    }
}

}  // namespace ng
