#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_render.h>

#include "engine/base/DesignSize.h"
#include "engine/render/Renderer.h"

namespace ng {

// Draws through SDL_Renderer: every quad is two triangles of SDL_RenderGeometry (so rotation,
// scale, skew, tint and opacity come free), and consecutive quads of one texture go out in
// one call. Wraps a window's renderer, or a software renderer on a surface of its own for
// headless screenshots and snapshots. Main thread only.
class SdlRenderer : public Renderer {
public:
    // Draws with a window's `renderer` (not owned; it must outlive this object).
    // `designHeight` design points fill the output's height.
    explicit SdlRenderer(SDL_Renderer* renderer, float designHeight = kDesignSize.height);
    // A software renderer drawing into its own `width` x `height` pixel surface; null (logged)
    // when SDL cannot make one. Needs no window or video driver.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height,
                                                       float designHeight = kDesignSize.height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int pixelWidth() const override;
    int pixelHeight() const override;
    float designScale() const override;

    void beginFrame(Color4B clear) override;
    void drawQuad(const Texture& texture, const Rect& source, const Vec2 corners[4],
                  Color4B tint) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void endFrame() override;

    std::shared_ptr<Texture> createTarget(int width, int height) override;
    void beginTarget(Texture& target, Color4B clear) override;
    void endTarget() override;

    // The pixels of the output (or of the target being drawn) as they are now. A window's
    // output is only defined until the frame is presented; a software renderer's is kept.
    std::shared_ptr<Texture> captureFrame();
    // `captureFrame` written as a PNG file.
    bool savePng(const std::string& path);

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Draw calls sent to SDL since the frame began (batching merges quads of one texture).
    int getDrawCalls() const { return drawCalls_; }

private:
    friend class SdlTextureHandle;
    struct Registry;

    // Called by an uploaded copy when its texture goes away.
    void forgetTexture(SDL_Texture* texture);

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, float designHeight);
    SDL_Texture* uploaded(const Texture& texture);
    SDL_FPoint toPixels(Vec2 point) const;
    // The pixels of the output or target being drawn (RGBA32, owned by the caller), or null.
    SDL_Surface* readPixels();
    void addQuad(SDL_Texture* texture, const SDL_Vertex vertices[4]);
    void addTiledQuad(SDL_Texture* texture, const SDL_Vertex vertices[4], Size sourceSize);
    void flush();
    void resetDrawState();

    SDL_Renderer* renderer_;
    SDL_Surface* ownSurface_ = nullptr;  // set for software renderers, which own renderer_
    float designHeight_;
    std::uint64_t id_;
    std::shared_ptr<Registry> registry_;
    // Targets being drawn into, innermost last.
    std::vector<Texture*> targets_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int drawCalls_ = 0;
};

}  // namespace ng
