/*
 * Holds a picture's pixels as an RGBA32 surface, along with the copies made by back ends, each
 * filed under its back end's number. Pixels enter through fromSurface or replacePixels, and both
 * take the surface over even when they fail. A texture can have a size but no pixels, so the
 * methods that read pixels check for that first. The remembered opaqueness and the copies depend
 * on the pixels, so replacing these resets both, except for one back end's copy.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace ng {

namespace {

// Takes `surface` over and returns it in RGBA32, or null (and a log line) when it cannot be
// converted.
SDL_Surface* toRgba(SDL_Surface* surface, const std::string& name) {
    // Null passes through without a log line here, so callers must check the result either way.
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        log("texture %s: cannot convert its pixels: %s", name.c_str(), SDL_GetError());
    }
    return rgba;
}

bool allOpaque(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        // pitch counts bytes and may exceed w * 4, so rows are found by it: with a pitch of 16,
        // row 2 starts at byte 32. Alpha is the fourth byte of an RGBA32 pixel on either byte
        // order.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != SDL_ALPHA_OPAQUE) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name,
                                              float pixelsPerPoint) {
    SDL_Surface* rgba = toRgba(surface, name);
    if (rgba == nullptr) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, pixelsPerPoint, std::move(name));
    texture->surface_ = rgba;
    return texture;
}

// A scale of zero or less becomes 1, because getContentSize divides by it.
Texture::Texture(int pixelsWide, int pixelsHigh, float pixelsPerPoint, std::string name)
    : width_(pixelsWide),
      height_(pixelsHigh),
      pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1),
      name_(std::move(name)) {}

Texture::~Texture() {
    // Back-end copies first: they may still refer to the back end, never to the pixels.
    handles_.clear();
    SDL_FreeSurface(surface_);
}

Size Texture::getContentSize() const {
    // A picture of 200 x 100 pixels at 2 pixels per point measures 100 x 50 points.
    return {static_cast<float>(width_) / pixelsPerPoint_,
            static_cast<float>(height_) / pixelsPerPoint_};
}

Color4B Texture::pixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

bool Texture::isOpaque() const {
    if (!opaque_) {
        // Scanned on first use and remembered until the pixels are replaced; a texture without
        // pixels counts as not opaque.
        opaque_ = surface_ != nullptr && allOpaque(surface_);
    }
    return *opaque_;
}

bool Texture::savePng(const std::string& path) const {
    if (surface_ == nullptr) {
        log("texture %s: no pixels to save to %s", name_.c_str(), path.c_str());
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void Texture::replacePixels(SDL_Surface* surface, std::uint64_t keptBackend) {
    SDL_Surface* rgba = toRgba(surface, name_);
    if (rgba == nullptr) {
        return;
    }
    // width_ and height_ are not updated here, so only pixels of the same size are accepted; a
    // refusal leaves the old ones in place.
    if (rgba->w != width_ || rgba->h != height_) {
        log("texture %s: new pixels of the wrong size ignored", name_.c_str());
        SDL_FreeSurface(rgba);
        return;
    }
    SDL_FreeSurface(surface_);
    surface_ = rgba;
    opaque_.reset();
    // The other copies were made from the old pixels; once they are dropped, getHandle returns
    // null for their back ends.
    std::erase_if(handles_,
                  [keptBackend](const auto& entry) { return entry.first != keptBackend; });
}

TextureHandle* Texture::getHandle(std::uint64_t backend) const {
    for (const auto& [id, handle] : handles_) {
        if (id == backend) {
            return handle.get();
        }
    }
    return nullptr;
}

void Texture::setHandle(std::uint64_t backend, std::unique_ptr<TextureHandle> handle) const {
    // Copies of back ends that are gone (a snapshot's software renderer) would pile up on
    // long-lived pictures otherwise.
    std::erase_if(handles_, [backend](const auto& entry) {
        return entry.first == backend || !entry.second->isAlive();
    });
    // The back end's former entry is already gone, so there is at most one per number, and passing
    // null just removes it.
    if (handle != nullptr) {
        handles_.emplace_back(backend, std::move(handle));
    }
}

}  // namespace ng
