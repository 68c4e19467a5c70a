#pragma once

#include <optional>
#include <string>

#include "engine/render/FontCache.h"

namespace ng {

// The installed font that draws the font `name` asks for, by its `family`: through
// fontconfig on the desktop, where a Chinese family is served by any font that covers
// Chinese and a family not installed by the closest font (one log line). A browser build has
// no installed fonts but those its data file carries in "/fonts": the first of them serves
// every family. nullopt when no font is there at all.
class SystemFonts {
public:
    static std::optional<FontCache::FontFace> match(const std::string& name,
                                                    const std::string& family);
};

}  // namespace ng
