/*
 * Gives a test an asset root of its own for as long as a TempAssets object lives. The constructor
 * makes the folder, points FileUtils at it and empties the texture cache; write() and picture()
 * then fill it, and the destructor resets FileUtils and removes the folder. The root and the cache
 * belong to the whole process, so two of these objects should not be alive at once.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Color4B.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "support/RecordingRenderer.h"

// A temporary asset root for one test, made the FileUtils root (no search paths) and removed
// afterwards, with helpers that write data files and plain one-colour pictures into it.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ng-anim-XXXXXX").string();
        // Returns the pattern with its X's replaced, which is the name of the new folder.
        root_ = ::mkdtemp(pattern.data());
        ng::FileUtils::getInstance()->setAssetRoot(root_.string());
        ng::FileUtils::getInstance()->setSearchPaths({});
        // Textures cached under an earlier root must not be handed out for this one.
        ng::TextureCache::getInstance()->removeAllTextures();
    }
    ~TempAssets() {
        // Sets the fixed root "assets" and no search paths, whatever was set before the object was
        // made.
        ng::FileUtils::getInstance()->setAssetRoot("assets");
        ng::FileUtils::getInstance()->setSearchPaths({});
        ng::TextureCache::getInstance()->removeAllTextures();
        std::filesystem::remove_all(root_);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = root_ / relative;
        // Opening a file for writing does not make its folders, so "ui/a.json" needs "ui" first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A `width` x `height` PNG of one colour.
    void picture(const std::string& relative, int width, int height) const {
        std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // The ASSERTs end only this function; the calling test goes on after a failure unless it
        // checks for one.
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        auto texture = ng::Texture::fromSurface(surface, relative);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->savePng(path.string()));
    }

private:
    std::filesystem::path root_;
};
