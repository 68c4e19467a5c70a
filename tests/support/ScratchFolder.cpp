/*
 * Makes a uniquely named folder for a test and removes it again at the end. In asset mode the
 * constructor also saves the engine's asset root and search paths, points them at the folder and
 * empties the engine's caches; the destructor puts the saved values back. Asset folders whose
 * lifetimes overlap must therefore go in reverse order of their making, or a wrong root is
 * restored.
 */
#include "support/ScratchFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneReader.h"

namespace nestguard {

namespace fs = std::filesystem;

namespace {

fs::path makeUniqueFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "nestguard-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so `pattern` then holds the real name. On failure the
    // returned path is empty, which the destructor checks for.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
        return {};
    }
    return pattern;
}

}  // namespace

ScratchFolder::ScratchFolder(Use use) : root_(makeUniqueFolder()), servesAssets_(use == kAssets) {
    if (servesAssets_) {
        ng::FileUtils* files = ng::FileUtils::getInstance();
        // Both settings must be read before they are overwritten below.
        previousRoot_ = files->getAssetRoot();
        previousPaths_ = files->getSearchPaths();
        files->setAssetRoot(root_.string());
        files->setSearchPaths({});
        forgetAssets();
    }
}

ScratchFolder::~ScratchFolder() {
    if (servesAssets_) {
        // What was loaded from this folder is dropped, so that later tests do not get it from the
        // caches.
        forgetAssets();
        ng::FileUtils* files = ng::FileUtils::getInstance();
        files->setAssetRoot(previousRoot_);
        files->setSearchPaths(previousPaths_);
    }
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    if (!root_.empty()) {
        fs::remove_all(root_, ignored);
    }
}

void ScratchFolder::write(const std::string& relative, const std::string& text) const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void ScratchFolder::picture(const std::string& relative, int width, int height,
                            ng::Color4B fill) const {
    picture(relative, width, height, fill, fill);
}

void ScratchFolder::picture(const std::string& relative, int width, int height, ng::Color4B fill,
                            ng::Color4B topLeft) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT returns from this function, so nothing below meets a null surface.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, fill.r, fill.g, fill.b, fill.a));
    // Painted over the full fill. Halves round down: a 5 x 5 picture gets a 2 x 2 corner.
    SDL_Rect quarter{0, 0, width / 2, height / 2};
    SDL_FillRect(surface, &quarter,
                 SDL_MapRGBA(surface->format, topLeft.r, topLeft.g, topLeft.b, topLeft.a));
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    int saved = IMG_SavePNG(surface, file.c_str());
    // Freed before the check, because a failed ASSERT returns at once and would leak it.
    SDL_FreeSurface(surface);
    ASSERT_EQ(saved, 0) << "cannot write " << file << ": " << SDL_GetError();
}

void ScratchFolder::forgetAssets() {
    ng::TextureCache::getInstance()->removeAllTextures();
    ng::GUIReader::getInstance()->purgeCache();
    ng::SceneReader::getInstance()->purgeCache();
    ng::FileUtils::getInstance()->purgeCachedEntries();
}

}  // namespace nestguard
