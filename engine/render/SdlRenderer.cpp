#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace ng {

// The SDL textures this renderer made and still owns. Uploaded copies hold it weakly: once
// the renderer is gone (and SDL freed its textures with it), they have nothing to free.
struct SdlRenderer::Registry {
    SdlRenderer* owner;
    std::unordered_set<SDL_Texture*> live;
};

namespace {

std::uint64_t nextRendererId() {
    static std::uint64_t next = 0;
    return ++next;
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// One texture as uploaded to one SdlRenderer.
class SdlTextureHandle : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, bool target, std::weak_ptr<SdlRenderer::Registry> r)
        : texture_(texture), target_(target), registry_(std::move(r)) {}
    ~SdlTextureHandle() override {
        if (auto registry = registry_.lock()) {
            registry->owner->forgetTexture(texture_);
        }
    }
    bool isAlive() const override { return !registry_.expired(); }
    SDL_Texture* texture() const { return texture_; }
    bool isTarget() const { return target_; }

private:
    SDL_Texture* texture_;
    bool target_;
    std::weak_ptr<SdlRenderer::Registry> registry_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, float designHeight)
    : SdlRenderer(renderer, nullptr, designHeight) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, float designHeight)
    : renderer_(renderer),
      ownSurface_(ownSurface),
      designHeight_(designHeight > 0 ? designHeight : kDesignSize.height),
      id_(nextRendererId()),
      registry_(std::make_shared<Registry>(Registry{this, {}})) {
    resetDrawState();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height,
                                                         float designHeight) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        log("no surface of %d x %d for software drawing: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        log("no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, designHeight));
}

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* texture : registry_->live) {
        SDL_DestroyTexture(texture);
    }
    registry_.reset();
    if (ownSurface_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(ownSurface_);
    }
}

void SdlRenderer::forgetTexture(SDL_Texture* texture) {
    if (texture == batchTexture_) {
        flush();
    }
    if (registry_->live.erase(texture) > 0) {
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
    return static_cast<float>(pixelHeight()) / designHeight_;
}

void SdlRenderer::resetDrawState() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::beginFrame(Color4B clear) {
    drawCalls_ = 0;
    resetDrawState();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    flush();
    SDL_RenderPresent(renderer_);
}

SDL_FPoint SdlRenderer::toPixels(Vec2 point) const {
    float scale = designScale();
    // Targets keep their rows bottom-up; the output's rows run top down.
    float y =
        targets_.empty() ? static_cast<float>(pixelHeight()) - point.y * scale : point.y * scale;
    return {point.x * scale, y};
}

SDL_Texture* SdlRenderer::uploaded(const Texture& texture) {
    if (auto* handle = static_cast<SdlTextureHandle*>(texture.getHandle(id_))) {
        return handle->texture();
    }
    if (texture.getSurface() == nullptr) {
        return nullptr;
    }
    SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(renderer_, texture.getSurface());
    if (sdlTexture == nullptr) {
        log("texture %s cannot be uploaded: %s", texture.getName().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    registry_->live.insert(sdlTexture);
    texture.setHandle(id_, std::make_unique<SdlTextureHandle>(sdlTexture, false, registry_));
    return sdlTexture;
}

void SdlRenderer::drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                           Color4B tint) {
    SDL_Texture* sdlTexture = uploaded(texture);
    if (sdlTexture == nullptr || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) {
        return;
    }
    float w = static_cast<float>(texture.getPixelsWide());
    float h = static_cast<float>(texture.getPixelsHigh());
    float u0 = source.getMinX() / w;
    float u1 = source.getMaxX() / w;
    float vTop = source.getMinY() / h;
    float vBottom = source.getMaxY() / h;
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {toPixels(corners[i]), toSdl(tint), uv[i]};
    }
    if (ownSurface_ != nullptr) {
        addTiledQuad(sdlTexture, vertices, source.size);
    } else {
        addQuad(sdlTexture, vertices);
    }
}

namespace {

constexpr float kSoftwareTile = 256;

SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    return {{a.position.x + (b.position.x - a.position.x) * t,
             a.position.y + (b.position.y - a.position.y) * t},
            a.color,
            {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
             a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// A point of the quad at (s, t): s runs bottom-left to bottom-right, t bottom to top. Quads
// are parallelograms, so this is exact.
SDL_Vertex quadPoint(const SDL_Vertex v[4], float s, float t) {
    return lerpVertex(lerpVertex(v[0], v[1], s), lerpVertex(v[3], v[2], s), t);
}

float span(const SDL_FPoint& a, const SDL_FPoint& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

}  // namespace

// SDL's software renderer reads past the texture on large textured triangles, so it gets
// quads cut into tiles no larger than kSoftwareTile, on the screen and in the texture.
void SdlRenderer::addTiledQuad(SDL_Texture* texture, const SDL_Vertex v[4], Size sourceSize) {
    float across = std::max(span(v[0].position, v[1].position), sourceSize.width);
    float up = std::max(span(v[0].position, v[3].position), sourceSize.height);
    int columns = std::max(1, static_cast<int>(std::ceil(across / kSoftwareTile)));
    int rows = std::max(1, static_cast<int>(std::ceil(up / kSoftwareTile)));
    for (int row = 0; row < rows; ++row) {
        float t0 = static_cast<float>(row) / rows;
        float t1 = static_cast<float>(row + 1) / rows;
        for (int column = 0; column < columns; ++column) {
            float s0 = static_cast<float>(column) / columns;
            float s1 = static_cast<float>(column + 1) / columns;
            const SDL_Vertex tile[4] = {quadPoint(v, s0, t0), quadPoint(v, s1, t0),
                                        quadPoint(v, s1, t1), quadPoint(v, s0, t1)};
            addQuad(texture, tile);
        }
    }
}

void SdlRenderer::drawSolid(const Vec2 corners[4], Color4B color) {
    if (color.a == 0) {
        return;
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {toPixels(corners[i]), toSdl(color), {0, 0}};
    }
    addQuad(nullptr, vertices);
}

void SdlRenderer::addQuad(SDL_Texture* texture, const SDL_Vertex vertices[4]) {
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices, vertices + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) {
        batchIndices_.push_back(base + i);
    }
}

void SdlRenderer::flush() {
    if (!batchVertices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
        ++drawCalls_;
    }
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    flush();
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          std::max(width, 1), std::max(height, 1));
    if (sdlTexture == nullptr) {
        log("no render target of %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    registry_->live.insert(sdlTexture);
    auto texture = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1), designScale(),
                                             "render target");
    texture->setHandle(id_, std::make_unique<SdlTextureHandle>(sdlTexture, true, registry_));
    return texture;
}

void SdlRenderer::beginTarget(Texture& target, Color4B clear) {
    auto* handle = static_cast<SdlTextureHandle*>(target.getHandle(id_));
    if (handle == nullptr || !handle->isTarget()) {
        log("texture %s is not a render target of this renderer", target.getName().c_str());
        return;
    }
    flush();
    SDL_SetRenderTarget(renderer_, handle->texture());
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
    target->replacePixels(readPixels(), id_);
    targets_.pop_back();
    SDL_Texture* outer = nullptr;
    if (!targets_.empty()) {
        outer = static_cast<SdlTextureHandle*>(targets_.back()->getHandle(id_))->texture();
    }
    SDL_SetRenderTarget(renderer_, outer);
}

SDL_Surface* SdlRenderer::readPixels() {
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
    return Texture::fromSurface(readPixels(), "frame", designScale());
}

bool SdlRenderer::savePng(const std::string& path) {
    std::shared_ptr<Texture> frame = captureFrame();
    return frame != nullptr && frame->savePng(path);
}

}  // namespace ng
