/*
 * Draws textured and flat quads through an SDL_Renderer, turning design points into pixels and
 * picking a drawing path for each quad. Hardware renderers get batched triangles; for the software
 * one a textured quad is tried as a held full-screen cover, then a prepared picture, then an
 * upright copy or tiled triangles. The frame's clear, the cover and the batch all wait: the clear
 * until something is drawn, the other two until `flush`. Code that draws directly or changes
 * target or clip therefore flushes first, or the order of drawing would change.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace ng {

namespace {

// SDL's software renderer blits this layout fastest: it is the layout of the surfaces it draws
// into here, ours and (without the alpha) an X11 window's.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL's software triangles (SDL 2.26) find each pixel's texel in 32-bit integers: four times
// a quad's area in pixels times the texels it spans must stay below 2^31, or the arithmetic
// wraps and SDL reads far outside the texture (a crash on a full-screen picture). Quads are
// cut into tiles below half of that.
constexpr double kSoftwareTriangleLimit = 1u << 30;

// Composites kept: the lit, frosted and flashing field, and two of them at once.
constexpr std::size_t kComposites = 4;

// Textures file their handles under this number. Numbers are not used twice, so a new renderer
// does not find a handle left by an earlier one, as it could if addresses were the key.
std::uint64_t nextRendererId() {
    static std::uint64_t next = 0;
    return ++next;
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Rect toSdl(const PixelBox& box) {
    return {box.left, box.top, box.width(), box.height()};
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Without blending the quad overwrites what is below it, which is right only when neither the
// picture nor the tint lets anything through. `clearUnlessCovered` and `holdCover` rely on this to
// know an opaque picture.
SDL_BlendMode blendFor(const Texture& texture, Color4B tint) {
    return tint.a == SDL_ALPHA_OPAQUE && texture.isOpaque() ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND;
}

// A copy of `rgba` (RGBA32) mirrored left to right and/or top to bottom; null when SDL has no
// memory for it.
SDL_Surface* mirroredSurface(const SDL_Surface* rgba, bool acrossX, bool acrossY) {
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 32, rgba->format->format);
    if (copy == nullptr) {
        return nullptr;
    }
    // With `acrossY` and 4 rows, row 0 lands in row 3. Rows are found through each surface's own
    // pitch, since a row may be longer in memory than its pixels.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                           y * rgba->pitch);
        int row = acrossY ? rgba->h - 1 - y : y;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + row * copy->pitch);
        if (acrossX) {
            std::reverse_copy(from, from + rgba->w, to);
        } else {
            std::copy(from, from + rgba->w, to);
        }
    }
    return copy;
}

// The number of tiles along each side that keeps SDL's software triangles exact: cutting a
// side n ways divides the area by n^2 and the span by n.
int softwareTilesPerSide(const PixelQuad& quad) {
    // A 1920 x 1080 quad showing as many texels has a load of 4 * 2073600 * 1920, about 14.8 times
    // the limit. Two tiles a side leave 1.85 times, three leave 0.55, so it is cut into 3 x 3.
    double load = 4.0 * quad.area() * quad.texelSpan();
    int n = 1;
    while (load / (static_cast<double>(n) * n * n) >= kSoftwareTriangleLimit) {
        ++n;
    }
    return n;
}

// `from` mirrored inside a texture of `width` x `height` texels as `which` mirrors it.
PixelBox mirroredBox(PixelBox from, int which, int width, int height) {
    // Left and right change places so that the box stays half open: in a texture 100 wide, columns
    // [10, 30) become [70, 90).
    if ((which & SdlTextureHandle::kMirrorX) != 0) {
        from = {width - from.right, from.top, width - from.left, from.bottom};
    }
    if ((which & SdlTextureHandle::kMirrorY) != 0) {
        from = {from.left, height - from.bottom, from.right, height - from.top};
    }
    return from;
}

// One axis of a scaled copy: of the texels [first, first + count) shown over the pixels
// [start, start + pixels), those under the pixels [lo, hi), at least one.
std::pair<int, int> texelsUnder(int first, int count, int start, int pixels, int lo, int hi) {
    // With 100 texels over 200 pixels, pixels [50, 101) give texels [25, 51). The last pixel
    // alone, [199, 200), rounds to an empty range at 100, and the two limits below turn it into
    // [99, 100), so the range neither vanishes nor leaves the source.
    double perPixel = static_cast<double>(count) / pixels;
    int begin = first + static_cast<int>(std::lround((lo - start) * perPixel));
    int end = first + static_cast<int>(std::lround((hi - start) * perPixel));
    end = std::min(std::max(end, begin + 1), first + count);
    return {std::min(begin, end - 1), end};
}

// The texels of `from` (copied scaled onto `to`) that land on the part `shown` of `to`.
PixelBox texelsUnder(const PixelBox& from, const PixelBox& to, const PixelBox& shown) {
    auto [left, right] =
        texelsUnder(from.left, from.width(), to.left, to.width(), shown.left, shown.right);
    auto [top, bottom] =
        texelsUnder(from.top, from.height(), to.top, to.height(), shown.top, shown.bottom);
    return {left, top, right, bottom};
}

// The whole pixels that `corners` reach, around the pixel `anchor`.
PixelBox boxAround(const Vec2 corners[4], Vec2 anchor) {
    // Rounded outward, so that partly covered pixels are inside: x from 10.3 to 20.6 around anchor
    // 10 gives [0, 11).
    Extent extent = Extent::of(corners);
    return {static_cast<int>(std::floor(extent.low.x - anchor.x)),
            static_cast<int>(std::floor(extent.low.y - anchor.y)),
            static_cast<int>(std::ceil(extent.high.x - anchor.x)),
            static_cast<int>(std::ceil(extent.high.y - anchor.y))};
}

// `box` (around a pixel) placed at the pixel `anchor`.
PixelBox moved(const PixelBox& box, Vec2 anchor) {
    // The anchor has been rounded by the caller, so the casts cut nothing off.
    int x = static_cast<int>(anchor.x);
    int y = static_cast<int>(anchor.y);
    return {box.left + x, box.top + y, box.right + x, box.bottom + y};
}

Size texelSize(const Texture& texture) {
    return {static_cast<float>(texture.getPixelsWide()),
            static_cast<float>(texture.getPixelsHigh())};
}

}  // namespace

// A null surface marks the SDL renderer as the caller's, and the destructor then leaves it alone.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size design)
    : SdlRenderer(renderer, nullptr, design) {}

// A design size with a side of zero or less is replaced by kDesignSize, so that the letterbox has
// a real size to fit. When `ownSurface` is given, this object takes over both it and the renderer.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, Size design)
    : renderer_(renderer),
      ownSurface_(ownSurface),
      software_(isSoftwareRenderer(renderer)),
      design_(design.width > 0 && design.height > 0 ? design : kDesignSize),
      id_(nextRendererId()),
      self_(
          std::make_shared<SdlTextureHandle::Owner*>(static_cast<SdlTextureHandle::Owner*>(this))) {
    resetDrawState();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height, Size design) {
    // The renderer draws straight into this surface, so the surface has to outlive it. Sides below
    // 1 are raised to 1.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1),
                                                          std::max(height, 1), 32, kSoftwareFormat);
    if (surface == nullptr) {
        log("no surface of %d x %d for software drawing: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        log("no software renderer: %s", SDL_GetError());
        // No SdlRenderer owns the surface yet, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, design));
}

SdlRenderer::~SdlRenderer() {
    self_.reset();
    // Textures go before the renderer, because SDL_DestroyRenderer frees the textures that are
    // left and their pointers would then be dead. Composites, prepared pictures and `live_` hold
    // different textures, so none is destroyed twice.
    for (const Composite& composite : composites_) {
        SDL_DestroyTexture(composite.picture);
    }
    destroy(prepared_.forgetAll());
    for (SDL_Texture* texture : live_) {
        SDL_DestroyTexture(texture);
    }
    if (ownSurface_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(ownSurface_);
    }
}

void SdlRenderer::forgetTexture(SDL_Texture* texture) {
    // Waiting triangles may use the texture, so they are drawn while it exists. Any held cover is
    // drawn too, since it may be a composite made with this texture, whose picture is destroyed
    // just below.
    if (texture == batchTexture_ || cover_) {
        flush();
    }
    forgetComposites(texture);
    destroy(prepared_.forgetSource(texture));
    // Membership in `live_` decides: a texture already destroyed is no longer there, and a second
    // call does nothing to it.
    if (live_.erase(texture) > 0) {
        SDL_DestroyTexture(texture);
    }
}

void SdlRenderer::destroy(const std::vector<SDL_Texture*>& textures) {
    for (SDL_Texture* texture : textures) {
        SDL_DestroyTexture(texture);
    }
}

// SDL reports a target's size as the output size on some drivers and not on others; the
// target's own size is the one meant while it is drawn into.
int SdlRenderer::pixelWidth() const {
    if (!targets_.empty()) {
        return targets_.back()->getPixelsWide();
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::pixelHeight() const {
    if (!targets_.empty()) {
        return targets_.back()->getPixelsHigh();
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

float SdlRenderer::designScale() const {
    if (!targets_.empty()) {
        return targets_.back()->getPixelsPerPoint();
    }
    return screen().scale;
}

Letterbox SdlRenderer::screen() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(design_, {static_cast<float>(w), static_cast<float>(h)});
}

// On the output this is the design screen without the bars, so the clip and the tests for a full
// cover refer to that area and not to the whole window.
PixelBox SdlRenderer::outputBox() const {
    if (!targets_.empty()) {
        return {0, 0, pixelWidth(), pixelHeight()};
    }
    Letterbox box = screen();
    return {box.x, box.y, box.x + box.width, box.y + box.height};
}

void SdlRenderer::resetDrawState() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::beginFrame(Color4B clear) {
    drawCalls_ = 0;
    // These pictures are drawn by direct copies and do not enter the batch, so no waiting
    // triangles can refer to one that is freed here.
    destroy(prepared_.beginFrame());
    resetDrawState();
    clearColor_ = clear;
    // Only noted here; the clear is carried out when the first drawing is known, or at the latest
    // in `endFrame`.
    clearPending_ = true;
}

void SdlRenderer::clearUnlessCovered(const PixelQuad* cover, SDL_BlendMode blend) {
    // The first call in a frame takes the pending clear and later ones return here. Inside a
    // target nothing is done, as the clear belongs to the output.
    if (!clearPending_ || !targets_.empty()) {
        return;
    }
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    // The clear covers the bars as well; what follows lands only on the design screen.
    SDL_RenderSetClipRect(renderer_, nullptr);
    PixelBox box = outputBox();
    // The full clear is left out only if the quad overwrites the whole design screen. A picture
    // that blends, is turned or stops one pixel short would let the last frame show through.
    if (cover != nullptr && blend == SDL_BLENDMODE_NONE && cover->isAxisAligned() &&
        cover->snapped().contains(box)) {
        clearBars(box);
    } else {
        SDL_RenderClear(renderer_);
    }
    clipToScreen();
}

// The bars beside or above and below `screen`, when an opaque picture is about to overwrite the
// screen itself.
void SdlRenderer::clearBars(const PixelBox& screen) {
    int w = pixelWidth();
    int h = pixelHeight();
    // On a 1000 x 600 output with a screen 900 wide in the middle, the first two bars are 50 x 600
    // at x = 0 and x = 950, and the other two have no height and are skipped.
    const SDL_Rect bars[] = {{0, 0, screen.left, h},
                             {screen.right, 0, w - screen.right, h},
                             {0, 0, w, screen.top},
                             {0, screen.bottom, w, h - screen.bottom}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer_, &bar);
        }
    }
}

void SdlRenderer::clipToScreen() {
    SDL_Rect clip = toSdl(outputBox());
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::endFrame() {
    // A frame in which nothing was drawn still gets its clear here.
    clearUnlessCovered(nullptr, SDL_BLENDMODE_BLEND);
    flush();
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::beginClip(const Rect& box) {
    clearUnlessCovered(nullptr, SDL_BLENDMODE_BLEND);
    // What waits was drawn under the old clip and has to go out before the clip changes.
    flush();
    Vec2 a = toPixels({box.getMinX(), box.getMinY()});
    Vec2 b = toPixels({box.getMaxX(), box.getMaxY()});
    // The output's rows run against design y, so the box's lower edge becomes the greater pixel y
    // there, while in a target it stays the smaller. Min and max serve both.
    int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int right = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int bottom = static_cast<int>(std::lround(std::max(a.y, b.y)));
    clip_ = PixelBox{left, top, std::max(right, left), std::max(bottom, top)};
    // SDL takes an empty rectangle for no clip at all.
    SDL_Rect clip{left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
    // `clip_` keeps the true, empty box for the tests in `copyPrepared` and `clipToOutput`, while
    // SDL gets one pixel that lies outside the output.
    if (clip_->isEmpty()) {
        clip = {-1, -1, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::endClip() {
    flush();
    // Clips do not nest: ending one opens the whole screen or target again, not a clip set before
    // it.
    clip_.reset();
    clipToScreen();
}

Vec2 SdlRenderer::toPixels(Vec2 point) const {
    if (targets_.empty()) {
        return screen().toPixels(point);
    }
    // Targets keep their rows bottom-up; the output's rows run top down.
    float scale = designScale();
    return {point.x * scale, point.y * scale};
}

// Entering `live_` makes this renderer the texture's owner; `forgetTexture` or the destructor
// destroys it.
void SdlRenderer::keep(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // SDL's software triangles always take the nearest texel; its copies do the same, so that a
    // picture looks alike whichever way it is drawn.
    SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    live_.insert(texture);
}

SDL_Texture* SdlRenderer::upload(SDL_Surface* rgba, const std::string& name) {
    SDL_Surface* converted = software_ ? SDL_ConvertSurfaceFormat(rgba, kSoftwareFormat, 0) : rgba;
    SDL_Texture* texture =
        converted != nullptr ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
    // Only a converted copy is freed; the surface passed in stays with the caller. After a failed
    // conversion this frees null, which SDL ignores.
    if (converted != rgba) {
        SDL_FreeSurface(converted);
    }
    if (texture == nullptr) {
        log("texture %s cannot be uploaded: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    keep(texture);
    return texture;
}

// Uploads a texture at its first use and files the handle under `id_`, so several renderers can
// each keep their own copy. Returns null when there are no pixels to upload or SDL refuses, and
// `drawQuad` then draws nothing.
SdlTextureHandle* SdlRenderer::uploaded(const Texture& texture) {
    if (auto* handle = static_cast<SdlTextureHandle*>(texture.getHandle(id_))) {
        return handle;
    }
    if (texture.getSurface() == nullptr) {
        return nullptr;
    }
    SDL_Texture* sdlTexture = upload(texture.getSurface(), texture.getName());
    if (sdlTexture == nullptr) {
        return nullptr;
    }
    // The false says that the texture is no render target, which `beginTarget` checks.
    auto handle = std::make_unique<SdlTextureHandle>(sdlTexture, false, self_);
    SdlTextureHandle* kept = handle.get();
    texture.setHandle(id_, std::move(handle));
    return kept;
}

SDL_Texture* SdlRenderer::mirrored(const Texture& texture, SdlTextureHandle& handle, Mirror which) {
    if (SDL_Texture* kept = handle.mirrored(which)) {
        return kept;
    }
    if (texture.getSurface() == nullptr) {
        return nullptr;
    }
    SDL_Surface* pixels = mirroredSurface(texture.getSurface(), (which & Mirror::kMirrorX) != 0,
                                          (which & Mirror::kMirrorY) != 0);
    // `upload` has already put the copy into `live_`, so the handle only remembers it for the next
    // call. The mirrored surface is just a step on the way and is freed whether or not the upload
    // worked.
    SDL_Texture* copy = pixels != nullptr ? upload(pixels, texture.getName()) : nullptr;
    SDL_FreeSurface(pixels);
    if (copy != nullptr) {
        handle.keepMirrored(which, copy);
    }
    return copy;
}

void SdlRenderer::drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                           Color4B tint) {
    if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0 || texture.isClear()) {
        return;
    }
    SdlTextureHandle* handle = uploaded(texture);
    if (handle == nullptr) {
        return;
    }
    const Vec2 pixels[4] = {toPixels(corners[0]), toPixels(corners[1]), toPixels(corners[2]),
                            toPixels(corners[3])};
    PixelQuad quad = PixelQuad::of(source, pixels);
    SDL_BlendMode blend = blendFor(texture, tint);
    // This has to come before any drawing below, and it gets the quad so that a full opaque
    // picture can stand in for the clear.
    clearUnlessCovered(&quad, blend);
    if (!software_) {
        addTexturedQuad(handle->texture(), quad, texelSize(texture), tint, blend);
    } else if (targets_.empty() &&
               (layOverCover(*handle, quad, tint) || holdCover(*handle, quad, blend))) {
        return;
    } else if (copyPrepared(texture, *handle, quad, tint, blend)) {
        return;
    } else if (quad.isAxisAligned()) {
        copyUpright(texture, *handle, quad, tint, blend);
    } else {
        addSoftwareTriangles(texture, *handle, quad, tint, blend);
    }
}

SDL_Texture* SdlRenderer::uprightSource(const Texture& texture, SdlTextureHandle& handle,
                                        const PixelQuad& quad, PixelBox& from) {
    // SDL_RenderCopy cannot flip, so a mirrored quad is copied from a mirrored texture. `from` is
    // set to where the quad's texels lie in that texture, even when null is returned because the
    // copy could not be made.
    int which =
        (quad.isMirroredX() ? Mirror::kMirrorX : 0) | (quad.isMirroredY() ? Mirror::kMirrorY : 0);
    from = mirroredBox(quad.texelBox(), which, texture.getPixelsWide(), texture.getPixelsHigh());
    return which == 0 ? handle.texture() : mirrored(texture, handle, static_cast<Mirror>(which));
}

void SdlRenderer::copyUpright(const Texture& texture, SdlTextureHandle& handle,
                              const PixelQuad& quad, Color4B tint, SDL_BlendMode blend) {
    PixelBox from;
    SDL_Texture* sdlTexture = uprightSource(texture, handle, quad, from);
    PixelBox to = quad.snapped();
    // `clipToOutput` may shrink both boxes, so the SDL rectangles are made after it.
    if (sdlTexture == nullptr || !clipToOutput(to, from)) {
        return;
    }
    // Triangles waiting in the batch were drawn before this copy.
    flush();
    // Blend mode and tint stay on an SDL texture until they are changed, so they are set before
    // each copy rather than trusted to be left over from the last.
    SDL_SetTextureBlendMode(sdlTexture, blend);
    SDL_SetTextureColorMod(sdlTexture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sdlTexture, tint.a);
    SDL_Rect source = toSdl(from);
    SDL_Rect target = toSdl(to);
    SDL_RenderCopy(renderer_, sdlTexture, &source, &target);
    ++drawCalls_;
}

// Returns true when the quad needs no more work, drawn or out of sight, and false when the caller
// has to draw it another way.
bool SdlRenderer::copyPrepared(const Texture& texture, SdlTextureHandle& handle,
                               const PixelQuad& quad, Color4B tint, SDL_BlendMode blend) {
    bool upright = quad.isAxisAligned();
    PixelBox to = quad.snapped();
    PixelBox texels = quad.texelBox();
    bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    // An upright, unscaled copy without a colour is as cheap as copying a prepared picture, so it
    // gains nothing here. The tint's alpha does not count, since it is applied when the picture is
    // copied.
    if (!targets_.empty() ||
        (upright && !tinted && to.width() == texels.width() && to.height() == texels.height())) {
        return false;
    }
    // The box is stored relative to this whole pixel, which lets one picture serve at other
    // places: a box starting at -5 lands at 95 for an anchor of 100 and at 295 for 300.
    Vec2 anchor{std::round(quad.corners[0].x), std::round(quad.corners[0].y)};
    PixelBox box = upright ? PixelBox{to.left - static_cast<int>(anchor.x),
                                      to.top - static_cast<int>(anchor.y),
                                      to.right - static_cast<int>(anchor.x),
                                      to.bottom - static_cast<int>(anchor.y)}
                           : boxAround(quad.corners, anchor);
    PixelBox output = outputBox();
    PixelBox placed = moved(box, anchor);
    // Tested before `look`, so that a quad out of sight neither gets an entry nor keeps an old one
    // fresh.
    if (box.isEmpty() ||
        placed.intersection(clip_ ? clip_->intersection(output) : output).isEmpty()) {
        return true;  // nothing of it shows
    }
    // A picture larger than the output would hold pixels that cannot all show at once, so it is
    // not prepared.
    if (box.width() * box.height() > output.width() * output.height()) {
        return false;
    }
    // Red, green and blue are packed into one number: (255, 128, 0) gives 0xFF8000. Alpha is left
    // out, so a quad that fades keeps using one picture.
    PreparedCopies::Key key =
        PreparedCopies::keyOf(handle.texture(), quad,
                              static_cast<std::uint32_t>(tint.r) << 16 |
                                  static_cast<std::uint32_t>(tint.g) << 8 | tint.b);
    PreparedCopies::Look look = prepared_.look(key);
    // First sight: the caller draws the quad itself, and only a second look with the same key pays
    // for a picture.
    if (look.verdict == PreparedCopies::Verdict::kDraw) {
        return false;
    }
    if (look.verdict == PreparedCopies::Verdict::kPrepare) {
        SDL_Texture* picture = prepare(texture, handle, quad, tint, anchor, box);
        if (picture == nullptr) {
            return false;
        }
        look.picture = {picture, box};
        prepared_.keep(key, look.picture);
    }
    // Triangles added earlier lie below this quad and have to be drawn first.
    flush();
    // An upright picture fills its box and can keep the quad's own mode. A turned one has empty
    // corners, which would overwrite the output if it were not blended.
    SDL_SetTextureBlendMode(look.picture.texture, upright ? blend : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(look.picture.texture, tint.a);
    // The kept box is used, not the one worked out above: with another fraction of a pixel the new
    // box can be a pixel wider or narrower, and the copy would be stretched.
    SDL_Rect target = toSdl(moved(look.picture.box, anchor));
    SDL_RenderCopy(renderer_, look.picture.texture, nullptr, &target);
    ++drawCalls_;
    return true;
}

SDL_Texture* SdlRenderer::prepare(const Texture& texture, SdlTextureHandle& handle,
                                  const PixelQuad& quad, Color4B tint, Vec2 anchor,
                                  const PixelBox& box) {
    // Done while the output is still the render target, or the waiting triangles would land in the
    // new picture.
    flush();
    SDL_Texture* picture = SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_TARGET,
                                             box.width(), box.height());
    if (picture == nullptr) {
        return nullptr;
    }
    // SDL keeps the output's clip while a texture is drawn into, and brings it back after.
    SDL_SetRenderTarget(renderer_, picture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Drawn without blending, so that the picture holds what the quad would lay on the output:
    // its colour and its alpha, tinted, and nothing where it does not reach.
    Color4B colour{tint.r, tint.g, tint.b, SDL_ALPHA_OPAQUE};
    // The picture's top left pixel in output pixels. With anchor 100 and a box starting at -5 it
    // is 95, and a corner at 98 moves to 3.
    Vec2 origin = anchor + Vec2{static_cast<float>(box.left), static_cast<float>(box.top)};
    PixelQuad there = quad;
    for (Vec2& corner : there.corners) {
        corner = corner - origin;
    }
    if (quad.isAxisAligned()) {
        PixelBox from;
        SDL_Texture* source = uprightSource(texture, handle, quad, from);
        if (source != nullptr) {
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(source, colour.r, colour.g, colour.b);
            SDL_SetTextureAlphaMod(source, SDL_ALPHA_OPAQUE);
            SDL_Rect texels = toSdl(from);
            SDL_Rect whole{0, 0, box.width(), box.height()};
            SDL_RenderCopy(renderer_, source, &texels, &whole);
        }
    } else {
        addSoftwareTriangles(texture, handle, there, colour, SDL_BLENDMODE_NONE);
        // The triangles only went into the batch, so they are drawn before the render target
        // changes back.
        flush();
    }
    // Null is the output. That is the right place to return to, because `copyPrepared` turns away
    // while a target is open.
    SDL_SetRenderTarget(renderer_, nullptr);
    return picture;
}

bool SdlRenderer::clipToOutput(PixelBox& to, PixelBox& from) const {
    if (to.isEmpty() || from.isEmpty()) {
        return false;
    }
    PixelBox output = clip_ ? clip_->intersection(outputBox()) : outputBox();
    // Unscaled copies are left to SDL's own clipping. Scaled ones are cut down to the pixels that
    // show, and their texels with them.
    bool scaled = to.width() != from.width() || to.height() != from.height();
    if (!scaled || output.contains(to)) {
        return true;
    }
    PixelBox shown = to.intersection(output);
    if (shown.isEmpty()) {
        return false;
    }
    // Worked out before `to` changes, since the scale comes from the whole of `to`.
    from = texelsUnder(from, to, shown);
    to = shown;
    return true;
}

void SdlRenderer::addSoftwareTriangles(const Texture& texture, const SdlTextureHandle& handle,
                                       const PixelQuad& quad, Color4B tint, SDL_BlendMode blend) {
    Size size = texelSize(texture);
    int n = softwareTilesPerSide(quad);
    for (int row = 0; row < n; ++row) {
        // A tile's far edge and the next tile's near edge come from the same fraction, so
        // neighbours meet: with n = 3 both use 1/3.
        float t0 = static_cast<float>(row) / n;
        float t1 = static_cast<float>(row + 1) / n;
        for (int column = 0; column < n; ++column) {
            float s0 = static_cast<float>(column) / n;
            float s1 = static_cast<float>(column + 1) / n;
            // The tiles share texture and blend mode, so they can go out in one SDL call.
            addTexturedQuad(handle.texture(), quad.part(s0, s1, t0, t1), size, tint, blend);
        }
    }
}

void SdlRenderer::addTexturedQuad(SDL_Texture* texture, const PixelQuad& quad, Size textureSize,
                                  Color4B tint, SDL_BlendMode blend) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // SDL_RenderGeometry takes texture coordinates from 0 to 1: texel 64 of a texture 256 wide
        // becomes 0.25.
        vertices[i] = {
            {quad.corners[i].x, quad.corners[i].y},
            toSdl(tint),
            {quad.texels[i].x / textureSize.width, quad.texels[i].y / textureSize.height}};
    }
    addQuad(texture, vertices, blend);
}

void SdlRenderer::drawSolid(const Vec2 corners[4], Color4B color) {
    // Leaving before `clearUnlessCovered` keeps the clear pending, so a later opaque picture can
    // still replace it.
    if (color.a == 0) {
        return;
    }
    const Vec2 pixels[4] = {toPixels(corners[0]), toPixels(corners[1]), toPixels(corners[2]),
                            toPixels(corners[3])};
    // There is no texture, so the source is empty; the quad is needed for its corners and the
    // tests made on them.
    PixelQuad quad = PixelQuad::of({}, pixels);
    SDL_BlendMode blend = color.a == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    clearUnlessCovered(&quad, blend);
    if (software_ && quad.isAxisAligned()) {
        fillBox(quad.snapped(), color, blend);
        return;
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {{pixels[i].x, pixels[i].y}, toSdl(color), {0, 0}};
    }
    addQuad(nullptr, vertices, blend);
}

void SdlRenderer::fillBox(const PixelBox& box, Color4B color, SDL_BlendMode blend) {
    if (box.isEmpty()) {
        return;
    }
    flush();
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_Rect rect = toSdl(box);
    SDL_RenderFillRect(renderer_, &rect);
    ++drawCalls_;
}

void SdlRenderer::addQuad(SDL_Texture* texture, const SDL_Vertex vertices[4], SDL_BlendMode blend) {
    // One SDL call takes one texture and one blend mode, so a change of either ends the batch.
    // Neighbouring quads that agree in both are joined.
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices, vertices + 4);
    // The two triangles share the diagonal from corner 0 to corner 2. `base` skips the vertices
    // already waiting: the second quad in a batch gets 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        batchIndices_.push_back(base + i);
    }
}

bool SdlRenderer::holdCover(SdlTextureHandle& handle, const PixelQuad& quad, SDL_BlendMode blend) {
    PixelBox to = quad.snapped();
    PixelBox from = quad.texelBox();
    // The quad has to be a plain copy, texel for pixel, over exactly the output box. `drawCover`
    // and `makeComposite` copy it without scaling or mirroring, and a clip would show only a part
    // of it.
    if (blend != SDL_BLENDMODE_NONE || clip_ || !quad.isAxisAligned() || quad.isMirroredX() ||
        quad.isMirroredY() || to.width() != from.width() || to.height() != from.height() ||
        to != outputBox()) {
        return false;
    }
    // What waits, an earlier cover included, lies below this one and is drawn before it takes its
    // place.
    flush();
    cover_ = Cover{handle.texture(), from, to};
    return true;
}

// Joins a second full-screen picture to the held cover, so that the pair is drawn as one copy
// instead of a copy and a blend. Returns false when the quad does not fit or the pair has no
// picture yet; the cover then stays held and the caller draws the quad.
bool SdlRenderer::layOverCover(SdlTextureHandle& handle, const PixelQuad& quad, Color4B tint) {
    if (!cover_ || clip_ || !quad.isAxisAligned() || quad.isMirroredX() || quad.isMirroredY() ||
        tint.r != 255 || tint.g != 255 || tint.b != 255) {
        return false;
    }
    PixelBox to = quad.snapped();
    PixelBox from = quad.texelBox();
    if (to != cover_->to || to.width() != from.width() || to.height() != from.height()) {
        return false;
    }
    Composite wanted{*cover_, handle.texture(), from, tint.a, nullptr};
    // The alpha is compared because it is drawn into the composite. The cover's `to` is not: the
    // composite is drawn from its own top left corner, so its place on the output makes no
    // difference.
    auto same = [&](const Composite& c) {
        return c.cover.texture == wanted.cover.texture && c.cover.from == wanted.cover.from &&
               c.over == wanted.over && c.overFrom == wanted.overFrom && c.alpha == wanted.alpha;
    };
    auto found = std::find_if(composites_.begin(), composites_.end(), same);
    if (found == composites_.end()) {
        if (composites_.size() == kComposites) {
            SDL_Texture* oldest = composites_.front().picture;
            composites_.erase(composites_.begin());
            if (oldest != nullptr) {
                forgetComposites(oldest);
                SDL_DestroyTexture(oldest);
            }
        }
        // First sight of this pair: it is remembered without a picture, so that a pair that
        // changes in each frame does not cost a new texture each time.
        composites_.push_back(wanted);
        return false;
    }
    // Second sight, or an earlier try that failed: the picture stays null after a failure and is
    // tried again next time.
    if (found->picture == nullptr) {
        found->picture = makeComposite(*found);
        if (found->picture == nullptr) {
            return false;
        }
    }
    // Kept as the cover, so that a further picture over the whole screen joins it too.
    cover_ = Cover{found->picture, {0, 0, to.width(), to.height()}, to};
    return true;
}

SDL_Texture* SdlRenderer::makeComposite(const Composite& composite) {
    const PixelBox& box = composite.cover.to;
    SDL_Texture* picture = SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_TARGET,
                                             box.width(), box.height());
    if (picture == nullptr) {
        return nullptr;
    }
    SDL_SetRenderTarget(renderer_, picture);
    SDL_Rect whole{0, 0, box.width(), box.height()};
    SDL_Rect coverFrom = toSdl(composite.cover.from);
    // The cover goes down first and unblended. It fills the whole picture, so no clear is needed,
    // and the second picture is then blended onto it with its alpha.
    SDL_SetTextureBlendMode(composite.cover.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(composite.cover.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(composite.cover.texture, SDL_ALPHA_OPAQUE);
    SDL_RenderCopy(renderer_, composite.cover.texture, &coverFrom, &whole);
    SDL_Rect overFrom = toSdl(composite.overFrom);
    SDL_SetTextureBlendMode(composite.over, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(composite.over, 255, 255, 255);
    SDL_SetTextureAlphaMod(composite.over, composite.alpha);
    SDL_RenderCopy(renderer_, composite.over, &overFrom, &whole);
    // Composites are made only while no target is open, so the output is what to go back to.
    SDL_SetRenderTarget(renderer_, nullptr);
    // Blending over an opaque cover leaves it opaque, so the result can be copied without
    // blending.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    return picture;
}

void SdlRenderer::drawCover() {
    // `cover_` has to be set, which `flush` checks. It is emptied as it is taken, so one cover is
    // drawn once.
    Cover cover = *std::exchange(cover_, std::nullopt);
    SDL_SetTextureBlendMode(cover.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(cover.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(cover.texture, SDL_ALPHA_OPAQUE);
    SDL_Rect source = toSdl(cover.from);
    SDL_Rect target = toSdl(cover.to);
    SDL_RenderCopy(renderer_, cover.texture, &source, &target);
    ++drawCalls_;
}

void SdlRenderer::forgetComposites(const SDL_Texture* texture) {
    // Pictures are collected first and destroyed after the erase, because the call below changes
    // `composites_` again and must not do so while erase_if walks it.
    std::vector<SDL_Texture*> gone;
    std::erase_if(composites_, [&](const Composite& c) {
        bool madeWith = c.cover.texture == texture || c.over == texture;
        if (madeWith && c.picture != nullptr) {
            gone.push_back(c.picture);
        }
        return madeWith;
    });
    // A composite's picture can be the cover of another. If A and B made P, and P and C made Q,
    // forgetting A gives up P, and the call for P gives up Q.
    for (SDL_Texture* picture : gone) {
        forgetComposites(picture);
        SDL_DestroyTexture(picture);
    }
}

void SdlRenderer::flush() {
    // `holdCover` empties the batch before it takes a cover, so the cover goes out first and the
    // triangles after it.
    if (cover_) {
        drawCover();
    }
    if (!batchVertices_.empty()) {
        if (batchTexture_ != nullptr) {
            // Tints are in the vertices; a copy may have left its own on the texture.
            SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, SDL_ALPHA_OPAQUE);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
        ++drawCalls_;
    }
    // Clearing keeps the vectors' memory for the next batch. Resetting the texture leaves no
    // pointer here to one that may be destroyed before the next quad.
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    flush();
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_TARGET, std::max(width, 1),
                          std::max(height, 1));
    if (sdlTexture == nullptr) {
        log("no render target of %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    keep(sdlTexture);
    // The texture records the scale in force now, and `designScale` returns it while the target is
    // drawn into, so design points keep their size in pixels.
    auto texture = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1), designScale(),
                                             "render target");
    texture->setHandle(id_, std::make_unique<SdlTextureHandle>(sdlTexture, true, self_));
    return texture;
}

void SdlRenderer::beginTarget(Texture& target, Color4B clear) {
    auto* handle = static_cast<SdlTextureHandle*>(target.getHandle(id_));
    if (handle == nullptr || !handle->isTarget()) {
        log("texture %s is not a render target of this renderer", target.getName().c_str());
        return;
    }
    // The output's clear has to happen before the target is entered, as `clearUnlessCovered` does
    // nothing while one is open.
    clearUnlessCovered(nullptr, SDL_BLENDMODE_BLEND);
    flush();
    // SDL drops the clip for the target and brings it back after; so does this renderer.
    outerClips_.push_back(std::exchange(clip_, std::nullopt));
    SDL_SetRenderTarget(renderer_, handle->texture());
    // Only the pointer is kept, so the target has to stay alive until `endTarget`.
    targets_.push_back(&target);
    resetDrawState();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endTarget() {
    if (targets_.empty()) {
        return;
    }
    flush();
    Texture* target = targets_.back();
    // Read while the target is still on the stack and set in SDL, because `readPixels` takes its
    // size from `pixelWidth` and `pixelHeight`, which ask the innermost target.
    target->replacePixels(readPixels(), id_);
    auto* handle = static_cast<SdlTextureHandle*>(target->getHandle(id_));
    // Mirrored copies were made from the pixels before this drawing, so they are given up and made
    // anew when next needed.
    handle->forgetMirrored();
    // What was made of its old pixels.
    destroy(prepared_.forgetSource(handle->texture()));
    forgetComposites(handle->texture());
    targets_.pop_back();
    // Targets nest: drawing goes back to the one that was open before, or to the output (null)
    // when this was the outermost.
    SDL_Texture* outer = nullptr;
    if (!targets_.empty()) {
        outer = static_cast<SdlTextureHandle*>(targets_.back()->getHandle(id_))->texture();
    }
    SDL_SetRenderTarget(renderer_, outer);
    // `beginTarget` pushes one clip, possibly none set, for each target, so the two stacks stay
    // equally long.
    clip_ = outerClips_.back();
    outerClips_.pop_back();
}

// Reads the target being drawn into, or the whole output with its bars. The caller owns the
// surface; null means that there was no memory or that SDL could not read.
SDL_Surface* SdlRenderer::readPixels() {
    // Pending work is carried out first, so the pixels show all that was drawn up to this call, or
    // the clear colour if nothing was.
    clearUnlessCovered(nullptr, SDL_BLENDMODE_BLEND);
    flush();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth(), pixelHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log("no surface to read the frame into: %s", SDL_GetError());
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        log("the frame cannot be read: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<Texture> SdlRenderer::captureFrame() {
    // The scale goes along with the pixels, so the texture knows how many of them make up a design
    // point.
    return Texture::fromSurface(readPixels(), "frame", designScale());
}

bool SdlRenderer::savePng(const std::string& path) {
    std::shared_ptr<Texture> frame = captureFrame();
    // False when there is no frame as well as when saving it fails.
    return frame != nullptr && frame->savePng(path);
}

}  // namespace ng
