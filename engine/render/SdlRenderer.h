#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <SDL_render.h>

#include "engine/base/DesignSize.h"
#include "engine/base/Letterbox.h"
#include "engine/render/PixelQuad.h"
#include "engine/render/PreparedCopies.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlTextureHandle.h"

namespace ng {

// Draws through SDL_Renderer. Wraps a window's renderer, or a software renderer on a surface
// of its own for headless screenshots and snapshots. Main thread only.
//
// On a GPU every quad is two triangles of SDL_RenderGeometry (so rotation, scale, skew, tint
// and opacity come free), and consecutive quads of one texture go out in one call. SDL's
// software renderer is given what it draws well: an upright quad (the background, most
// sprites) is a copy of a rectangle, from a mirrored copy of the picture kept for the purpose
// when it is drawn mirrored, with its edges on whole pixels; only turned quads are triangles,
// cut small enough for SDL's software triangles to stay exact. Pictures that are wholly
// opaque are drawn without blending. A turned, scaled or tinted quad seen again is drawn from a
// picture of it made the second time (PreparedCopies), with its first corner on the nearest
// whole pixel: one plain copy in place of SDL's slow triangles and modulated copies. An opaque
// picture over the whole screen is held back until the next drawing: a picture laid over all
// of it (a lit or frosted field over its background) is then drawn with it as one opaque
// picture, made the second time the two meet.
class SdlRenderer : public Renderer, private SdlTextureHandle::Owner {
public:
    // Draws with a window's `renderer` (not owned; it must outlive this object). The `design`
    // screen is fitted whole and centred on the output (`Letterbox`); nothing is drawn in the
    // bars beside or above it, which keep the frame's clear colour.
    explicit SdlRenderer(SDL_Renderer* renderer, Size design = kDesignSize);
    // A software renderer drawing into its own `width` x `height` pixel surface; null (logged)
    // when SDL cannot make one. Needs no window or video driver.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height,
                                                       Size design = kDesignSize);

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

    bool canClip() const override { return true; }
    void beginClip(const Rect& box) override;
    void endClip() override;

    // The pixels of the output (or of the target being drawn) as they are now. A window's
    // output is only defined until the frame is presented; a software renderer's is kept.
    std::shared_ptr<Texture> captureFrame();
    // `captureFrame` written as a PNG file.
    bool savePng(const std::string& path);

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // SDL's software renderer (of a window or of a surface of its own).
    bool isSoftware() const { return software_; }
    // Draw calls sent to SDL since the frame began (batching merges quads of one texture).
    int getDrawCalls() const { return drawCalls_; }

private:
    using Mirror = SdlTextureHandle::Mirror;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownSurface, Size design);
    // Called by an uploaded copy when one of its textures goes away.
    void forgetTexture(SDL_Texture* texture) override;

    SdlTextureHandle* uploaded(const Texture& texture);
    // A texture of `rgba`'s pixels (RGBA32, still the caller's), or null (logged).
    SDL_Texture* upload(SDL_Surface* rgba, const std::string& name);
    SDL_Texture* mirrored(const Texture& texture, SdlTextureHandle& handle, Mirror which);
    void keep(SDL_Texture* texture);

    // Where the design screen lies on the output now (its size may change between frames).
    Letterbox screen() const;
    Vec2 toPixels(Vec2 point) const;
    // The clear that `beginFrame` put off, unless `cover` (when given) overwrites all of it.
    void clearUnlessCovered(const PixelQuad* cover, SDL_BlendMode blend);
    void clearBars(const PixelBox& screen);
    // Drawing lands only on the design screen's box (or the whole target being drawn).
    void clipToScreen();
    // The pixels that may be drawn: the design screen's box on the output, or a whole target.
    PixelBox outputBox() const;
    // The pixels of the output or target being drawn (RGBA32, owned by the caller), or null.
    SDL_Surface* readPixels();

    void copyUpright(const Texture& texture, SdlTextureHandle& handle, const PixelQuad& quad,
                     Color4B tint, SDL_BlendMode blend);
    // The texture (mirrored as `quad` is) and its texels that an upright `quad` copies; null
    // when the mirrored copy cannot be made.
    SDL_Texture* uprightSource(const Texture& texture, SdlTextureHandle& handle,
                               const PixelQuad& quad, PixelBox& from);
    // Draws `quad` as a copy of its prepared picture; false when it is to be drawn as it is
    // (a plain copy already, seen for the first time, too large, or no picture could be made).
    bool copyPrepared(const Texture& texture, SdlTextureHandle& handle, const PixelQuad& quad,
                      Color4B tint, SDL_BlendMode blend);
    // A picture of `quad`, whose first corner's nearest pixel is `anchor`, over the pixels
    // `box` around that pixel; null when SDL cannot make one.
    SDL_Texture* prepare(const Texture& texture, SdlTextureHandle& handle, const PixelQuad& quad,
                         Color4B tint, Vec2 anchor, const PixelBox& box);
    void destroy(const std::vector<SDL_Texture*>& textures);

    // An opaque copy over the whole screen, held back (see the class comment).
    struct Cover {
        SDL_Texture* texture = nullptr;
        PixelBox from;
        PixelBox to;
    };
    // Two pictures over the whole screen, the second blended over the first (`picture`, null
    // until they meet a second time).
    struct Composite {
        Cover cover;
        SDL_Texture* over = nullptr;
        PixelBox overFrom;
        Uint8 alpha = 0;
        SDL_Texture* picture = nullptr;
    };
    // Holds `quad` back as the cover; false when it is not an opaque plain copy of the screen.
    bool holdCover(SdlTextureHandle& handle, const PixelQuad& quad, SDL_BlendMode blend);
    // Lays `quad` over the cover held back; false when it does not lie over all of it.
    bool layOverCover(SdlTextureHandle& handle, const PixelQuad& quad, Color4B tint);
    SDL_Texture* makeComposite(const Composite& composite);
    void drawCover();
    // Lets go of the composites made with `texture`, and of those made with them.
    void forgetComposites(const SDL_Texture* texture);
    // Narrows a scaled copy to its part on the output and inside the clip (SDL's software
    // renderer would scale it through a temporary picture otherwise, and loses it under a
    // clip); false when nothing of it shows.
    bool clipToOutput(PixelBox& to, PixelBox& from) const;
    void addSoftwareTriangles(const Texture& texture, const SdlTextureHandle& handle,
                              const PixelQuad& quad, Color4B tint, SDL_BlendMode blend);
    void addTexturedQuad(SDL_Texture* texture, const PixelQuad& quad, Size textureSize,
                         Color4B tint, SDL_BlendMode blend);
    void fillBox(const PixelBox& box, Color4B color, SDL_BlendMode blend);
    void addQuad(SDL_Texture* texture, const SDL_Vertex vertices[4], SDL_BlendMode blend);
    void flush();
    void resetDrawState();

    SDL_Renderer* renderer_;
    SDL_Surface* ownSurface_ = nullptr;  // set for headless software renderers, which own renderer_
    bool software_ = false;
    Size design_;
    std::uint64_t id_;
    // What the uploaded copies hold (weakly) to reach this renderer.
    std::shared_ptr<SdlTextureHandle::Owner*> self_;
    // The SDL textures this renderer made and still owns.
    std::unordered_set<SDL_Texture*> live_;
    // Pictures of quads seen again, owned here as well (not in live_).
    PreparedCopies prepared_;
    std::optional<Cover> cover_;
    // The last few composites, newest last (each is a picture of the whole screen).
    std::vector<Composite> composites_;
    // Targets being drawn into, innermost last.
    std::vector<Texture*> targets_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int drawCalls_ = 0;
    // The frame's clear, put off until something that does not cover the output is drawn.
    bool clearPending_ = false;
    Color4B clearColor_;
    // The clip `beginClip` set, in pixels of the output or target being drawn into.
    std::optional<PixelBox> clip_;
    // The clips of the outputs that the open targets are drawn over, innermost last.
    std::vector<std::optional<PixelBox>> outerClips_;
};

}  // namespace ng
