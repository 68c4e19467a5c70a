#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"

namespace nestguard {

// A folder of one test's own for the files it writes: fresh and empty, unique among the test
// processes that ctest runs side by side, and removed with everything in it when the fixture
// goes. As kAssets it is also the engine's asset root (with no search paths) for its lifetime.
class ScratchFolder {
public:
    enum Use { kFiles, kAssets };
    // The colour of pictures written without one.
    static constexpr ng::Color4B kPictureColour{200, 100, 50, 255};

    explicit ScratchFolder(Use use = kFiles);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // The path of `relative` in the folder (nothing is made).
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // Writes `text` as the file `relative`, making the folders on the way.
    void write(const std::string& relative, const std::string& text) const;
    // A `width` x `height` PNG `relative` of one colour, or with its top-left quarter in
    // `topLeft` (a picture whose orientation shows).
    void picture(const std::string& relative, int width, int height,
                 ng::Color4B fill = kPictureColour) const;
    void picture(const std::string& relative, int width, int height, ng::Color4B fill,
                 ng::Color4B topLeft) const;

private:
    // Pictures, layouts and resolved names of other tests must not leak in or out.
    static void forgetAssets();

    std::filesystem::path root_;
    bool servesAssets_ = false;
    std::string previousRoot_;
    std::vector<std::string> previousPaths_;
};

}  // namespace nestguard
