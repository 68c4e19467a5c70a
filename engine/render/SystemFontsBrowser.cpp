/*
 * Serves every request with one file from the font folder, chosen at the first call and remembered
 * from then on, even when none was found.
 */
#include "engine/render/SystemFonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"

namespace ng {

namespace {

// Where the page's data file puts the fonts it carries.
constexpr const char* kFontFolder = "/fonts";

std::optional<std::string> firstFontFile() {
    std::error_code error;
    std::vector<std::string> files;
    // Given an error code, a missing folder yields an empty range instead of an exception, which
    // ends as no font.
    for (const auto& entry : std::filesystem::directory_iterator(kFontFolder, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path().string());
        }
    }
    if (files.empty()) {
        return std::nullopt;
    }
    // Directory order is unspecified; taking the smallest path makes the choice repeatable.
    return *std::min_element(files.begin(), files.end());
}

}  // namespace

std::optional<FontCache::FontFace> SystemFonts::match(const std::string& name,
                                                      const std::string& /*family*/) {
    static const std::optional<std::string> file = firstFontFile();
    if (!file) {
        log("font %s: the page carries no font in %s; text will not be drawn", name.c_str(),
            kFontFolder);
        return std::nullopt;
    }
    return FontCache::FontFace{*file, 0};
}

}  // namespace ng
