#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Size.h"

struct SDL_Surface;

namespace ng {

// What a back end keeps for a texture it has uploaded (an SDL texture, ...).
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
    // False once the back end that made it is gone.
    virtual bool isAlive() const = 0;
};

// A picture in memory. Its pixels stay on the CPU (RGBA, one byte per channel, rows top
// down as stored) so that sizes are known without a renderer and snapshots and screenshots
// can be read back; each back end that draws it keeps its own uploaded copy as a handle.
// Held through std::shared_ptr; main thread only.
class Texture {
public:
    // Takes ownership of `surface` (converted to RGBA when it is not). `pixelsPerPoint` is how
    // many texture pixels make one design point (1 for the game's pictures; a snapshot taken
    // of a larger window has more). Null when `surface` is null or cannot be converted.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name = {},
                                                float pixelsPerPoint = 1);
    // A picture of what was drawn into `target` from transparent black (its colours multiplied
    // by their alpha by the blending that drew them), with plain alpha, so that drawing it
    // blends as drawing the pieces did. Null without pixels.
    static std::shared_ptr<Texture> fromDrawnTarget(const Texture& target, std::string name,
                                                    float pixelsPerPoint);
    // The picture in the image file at `path`, at one pixel per point. A PNG is only measured
    // here (from its header) and decoded when its pixels are first asked for, so that a run
    // that never draws it never pays for it; other files are decoded now. Null (logged) when
    // the file is not a readable picture.
    static std::shared_ptr<Texture> fromFile(const std::string& path, std::string name);
    // A texture with no CPU pixels yet (a render target before its first drawing).
    Texture(int pixelsWide, int pixelsHigh, float pixelsPerPoint, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    float getPixelsPerPoint() const { return pixelsPerPoint_; }
    // Size in design points.
    Size getContentSize() const;
    // The file name it was loaded from, or a description.
    const std::string& getName() const { return name_; }

    // The CPU pixels (RGBA32), decoded now if they were not yet; null before a render target
    // was first drawn, or when the file's pixels turn out unreadable (logged once).
    SDL_Surface* getSurface() const;
    // False while a picture read from a file still waits to be decoded.
    bool isDecoded() const { return pendingPath_.empty(); }
    // One pixel in stored order (row 0 first); transparent black outside or without pixels.
    Color4B pixelAt(int x, int y) const;
    // Every pixel fully opaque, so that drawing it untinted needs no blending; false without
    // pixels. Looked at once per set of pixels.
    bool isOpaque() const;
    // No pixel shows (every one wholly transparent), so that drawing it changes nothing, as a
    // unit's invisible hit box; false without pixels. Looked at once per set of pixels.
    bool isClear() const;
    bool savePng(const std::string& path) const;
    // Replaces the CPU pixels (same size, taken over); the uploaded copies of other back ends
    // than `keptBackend` are dropped so they upload the new pixels.
    void replacePixels(SDL_Surface* surface, std::uint64_t keptBackend);

    // The uploaded copy of back end `backend` (an id unique per back end instance), or null.
    TextureHandle* getHandle(std::uint64_t backend) const;
    void setHandle(std::uint64_t backend, std::unique_ptr<TextureHandle> handle) const;

private:
    int width_;
    int height_;
    float pixelsPerPoint_;
    std::string name_;
    // Decoded on first use, hence mutable: reading a picture does not change it.
    mutable SDL_Surface* surface_ = nullptr;
    // The file the pixels still have to come from; "" once decoded (or never from a file).
    mutable std::string pendingPath_;
    mutable std::optional<bool> opaque_;
    mutable std::optional<bool> clear_;
    // A cache of back-end copies, hence mutable: drawing a texture does not change it.
    mutable std::vector<std::pair<std::uint64_t, std::unique_ptr<TextureHandle>>> handles_;
};

}  // namespace ng
