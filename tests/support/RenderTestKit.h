#pragma once

// Helpers shared by the drawing tests: pictures written into a temporary asset folder, and
// frames drawn with the software renderer and read back pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color4B.h"
#include "engine/core/Node.h"
#include "engine/core/Vec2.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

namespace rendertest {

inline constexpr ng::Color4B kRed{255, 0, 0, 255};
inline constexpr ng::Color4B kGreen{0, 255, 0, 255};
inline constexpr ng::Color4B kBlue{0, 0, 255, 255};
inline constexpr ng::Color4B kWhite{255, 255, 255, 255};
inline constexpr ng::Color4B kBlack{0, 0, 0, 255};

// A temporary folder made the asset root (no search paths) for its lifetime; the texture
// cache is emptied on the way in and out so pictures of other tests do not leak in.
class PictureFolder {
public:
    PictureFolder() {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("ng_render_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(dir_);
        ng::FileUtils* files = ng::FileUtils::getInstance();
        oldRoot_ = files->getAssetRoot();
        oldPaths_ = files->getSearchPaths();
        files->setAssetRoot(dir_.string());
        files->setSearchPaths({});
        ng::TextureCache::getInstance()->removeAllTextures();
    }
    ~PictureFolder() {
        ng::TextureCache::getInstance()->removeAllTextures();
        ng::FileUtils* files = ng::FileUtils::getInstance();
        files->setAssetRoot(oldRoot_);
        files->setSearchPaths(oldPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // A `w` x `h` PNG called `name`: its top-left quarter `topLeft`, the rest `fill` (a
    // picture whose orientation shows).
    void writePng(const std::string& name, int w, int h, ng::Color4B fill,
                  ng::Color4B topLeft) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
        SDL_Rect quarter{0, 0, w / 2, h / 2};
        SDL_FillRect(s, &quarter,
                     SDL_MapRGBA(s->format, topLeft.r, topLeft.g, topLeft.b, topLeft.a));
        std::filesystem::create_directories((dir_ / name).parent_path());
        IMG_SavePNG(s, (dir_ / name).c_str());
        SDL_FreeSurface(s);
    }
    void writePng(const std::string& name, int w, int h, ng::Color4B fill) const {
        writePng(name, w, h, fill, fill);
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::FILE* f = std::fopen((dir_ / name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

// `root` drawn alone on black by a software renderer of `w` x `h` pixels (640 design points
// fill the height), read back.
inline std::shared_ptr<ng::Texture> drawFrame(ng::Node& root, int w = 1136, int h = 640) {
    auto renderer = ng::SdlRenderer::createSoftware(w, h);
    renderer->beginFrame(kBlack);
    root.visit(*renderer, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
    renderer->endFrame();
    return renderer->captureFrame();
}

// The frame's pixel under design point `p` (origin bottom left).
inline ng::Color4B at(const ng::Texture& frame, ng::Vec2 p) {
    float scale = frame.getPixelsPerPoint();
    return frame.pixelAt(static_cast<int>(p.x * scale),
                         static_cast<int>(frame.getPixelsHigh() - p.y * scale));
}

// Close to `expected` in every channel (filtering and blending round a little).
inline bool near(ng::Color4B actual, ng::Color4B expected, int tolerance = 8) {
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b) && close(actual.a, expected.a);
}

inline std::string describe(ng::Color4B c) {
    std::string text = "(";
    text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
            std::to_string(c.a) + ")";
    return text;
}

}  // namespace rendertest
