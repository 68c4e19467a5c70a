/*
 * Holds a picture's pixels in RGBA32 beside the copies that render back ends made of them. A PNG
 * whose start and end look right gives only its size at first; `getSurface` decodes it when pixels
 * are first wanted, and the methods that read pixels go through it. Whether the picture is opaque
 * or clear is worked out once and cached until `replacePixels` resets it. Surfaces passed in are
 * owned from then on, also when the call fails.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"

namespace ng {

namespace {

// Takes `surface` over and returns it in RGBA32, or null (and a log line) when it cannot be
// converted.
SDL_Surface* toRgba(SDL_Surface* surface, const std::string& name) {
    // A null surface passes straight through without a log line, so the result of a failed load
    // can be handed on unchecked. When converting, the original is freed whether or not it worked,
    // so the caller must not touch it again.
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

// Every pixel of `rgba` has the alpha `alpha`.
bool allAlpha(const SDL_Surface* rgba, std::uint8_t alpha) {
    // Rows are found by `pitch`, since SDL may pad them past four bytes a pixel. RGBA32 lies as R,
    // G, B, A in memory on either byte order, which puts alpha at byte 3.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != alpha) {
                return false;
            }
        }
    }
    return true;
}

// A PNG's size from its signature and the header chunk that must follow it; false for any
// other file, and for a PNG that does not end in its closing chunk (cut short), so that
// such a file is decoded at once and its fault shows where it is loaded.
bool pngSize(const std::string& path, int& width, int& height) {
    constexpr std::array<unsigned char, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    constexpr std::array<unsigned char, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                                 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::array<unsigned char, 24> head{};
    std::array<unsigned char, 12> tail{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // A file shorter than `head` fails the first read, and the seek and second read are then
    // skipped.
    bool whole = std::fread(head.data(), 1, head.size(), file) == head.size() &&
                 std::fseek(file, -static_cast<long>(tail.size()), SEEK_END) == 0 &&
                 std::fread(tail.data(), 1, tail.size(), file) == tail.size();
    std::fclose(file);
    if (!whole || !std::equal(kStart.begin(), kStart.end(), head.begin()) || tail != kEnd) {
        return false;
    }
    // Each byte weighs 256 times the next: 0, 0, 2, 128 gives 2 * 256 + 128 = 640.
    auto bigEndian = [&head](std::size_t at) {
        return static_cast<long>(head[at]) << 24 | static_cast<long>(head[at + 1]) << 16 |
               static_cast<long>(head[at + 2]) << 8 | static_cast<long>(head[at + 3]);
    };
    // The width follows 8 signature bytes, 4 of chunk length and 4 of chunk type, so it starts at
    // 16; the height comes right after it.
    long w = bigEndian(16);
    long h = bigEndian(20);
    // The decoder refuses sizes past its own limits; those files decode now and fail there.
    constexpr long kLargest = 1 << 16;
    // `long` may have 32 bits, where a first byte of 0x80 or more comes out negative; the lower
    // bound turns that away as well as zero.
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SDL_Surface* decodeFile(const std::string& path, const std::string& name) {
    // The PNG decoder is set up once, before the first picture.
    [[maybe_unused]] static const int decoders = IMG_Init(IMG_INIT_PNG);
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        log("picture %s (%s) cannot be read: %s", name.c_str(), path.c_str(), IMG_GetError());
        return nullptr;
    }
    return toRgba(surface, name);
}

// A copy of `target` with plain alpha (see fromDrawnTarget); null without pixels.
SDL_Surface* plainAlpha(const SDL_Surface* target) {
    if (target == nullptr) {
        return nullptr;
    }
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < target->h; ++y) {
        const auto* from = static_cast<const Uint8*>(target->pixels) + y * target->pitch;
        auto* to = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < target->w * 4; x += 4) {
            int alpha = from[x + 3];
            for (int channel = 0; channel < 3; ++channel) {
                // The target's colours are taken as already multiplied by alpha and are divided
                // back, with half of alpha added to round to the nearest: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. A colour above its alpha would pass 255, hence the
                // clamp below; alpha 0 leaves no colour to recover and gives 0.
                int plain = alpha > 0 ? (from[x + channel] * 255 + alpha / 2) / alpha : 0;
                to[x + channel] = static_cast<Uint8>(std::min(plain, 255));
            }
            to[x + 3] = static_cast<Uint8>(alpha);
        }
    }
    return picture;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, std::string name) {
    int width = 0;
    int height = 0;
    if (!pngSize(path, width, height)) {
        return fromSurface(decodeFile(path, name), std::move(name));
    }
    // Only the size is known here. The texture is returned even if its pixels later fail to
    // decode, so a non-null result does not promise that `getSurface` gives any.
    auto texture = std::make_shared<Texture>(width, height, 1.0f, std::move(name));
    texture->pendingPath_ = path;
    return texture;
}

std::shared_ptr<Texture> Texture::fromDrawnTarget(const Texture& target, std::string name,
                                                  float pixelsPerPoint) {
    return fromSurface(plainAlpha(target.getSurface()), std::move(name), pixelsPerPoint);
}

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

// A density of zero or less becomes 1, since `getContentSize` divides by it.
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

// The size is in points: 200 pixels at 2 pixels per point are 100.
Size Texture::getContentSize() const {
    return {static_cast<float>(width_) / pixelsPerPoint_,
            static_cast<float>(height_) / pixelsPerPoint_};
}

SDL_Surface* Texture::getSurface() const {
    if (pendingPath_.empty()) {
        return surface_;
    }
    // The path is emptied before decoding, so the file is tried once: after a failure `surface_`
    // stays null, and later calls return that without reading or logging again.
    std::string path = std::exchange(pendingPath_, {});
    SDL_Surface* rgba = decodeFile(path, name_);
    // The size from the header may already be in use, so pixels of another size are dropped. The
    // exchange below also nulls `rgba`, which keeps the freed surface out of `surface_`.
    if (rgba != nullptr && (rgba->w != width_ || rgba->h != height_)) {
        log("picture %s (%s): its pixels do not match its header; not drawn", name_.c_str(),
            path.c_str());
        SDL_FreeSurface(std::exchange(rgba, nullptr));
    }
    surface_ = rgba;
    return surface_;
}

Color4B Texture::pixelAt(int x, int y) const {
    SDL_Surface* surface = getSurface();
    // Outside the picture, or without pixels, the answer is transparent black.
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// The first call may decode the file, and scans until a pixel differs. Without pixels the answer
// is false, and that is cached too.
bool Texture::isOpaque() const {
    if (!opaque_) {
        SDL_Surface* surface = getSurface();
        opaque_ = surface != nullptr && allAlpha(surface, SDL_ALPHA_OPAQUE);
    }
    return *opaque_;
}

bool Texture::isClear() const {
    if (!clear_) {
        SDL_Surface* surface = getSurface();
        clear_ = surface != nullptr && allAlpha(surface, SDL_ALPHA_TRANSPARENT);
    }
    return *clear_;
}

bool Texture::savePng(const std::string& path) const {
    if (getSurface() == nullptr) {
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
    // `width_` and `height_` do not change here, so only pixels of the same size can take the
    // place of the old ones.
    if (rgba->w != width_ || rgba->h != height_) {
        log("texture %s: new pixels of the wrong size ignored", name_.c_str());
        SDL_FreeSurface(rgba);
        return;
    }
    SDL_FreeSurface(surface_);
    surface_ = rgba;
    // Were the path left in place, the next `getSurface` would decode the file and put its pixels
    // over the new ones.
    pendingPath_.clear();
    opaque_.reset();
    clear_.reset();
    // The copy of `keptBackend` survives; for the others `getHandle` now returns null, so none
    // goes on showing the old pixels.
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

// Replaces the handle of `backend`, so there is at most one for each; a null `handle` only removes
// it.
void Texture::setHandle(std::uint64_t backend, std::unique_ptr<TextureHandle> handle) const {
    // Copies of back ends that are gone (a snapshot's software renderer) would pile up on
    // long-lived pictures otherwise.
    std::erase_if(handles_, [backend](const auto& entry) {
        return entry.first == backend || !entry.second->isAlive();
    });
    if (handle != nullptr) {
        handles_.emplace_back(backend, std::move(handle));
    }
}

}  // namespace ng
