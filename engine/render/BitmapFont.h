#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace ng {

class Texture;

// A bitmap font: one picture and the rectangle of each character in it (the JSON format of
// docs/formats.md, "Bitmap fonts"). Units are picture pixels, one per design point.
class BitmapFont {
public:
    struct Glyph {
        // Texture pixels, origin top left.
        Rect source;
        // From the pen on the top edge of the line to the glyph's top-left corner, y down.
        Vec2 offset;
        // How far the pen moves on after this glyph.
        float advance = 0;
    };

    // Reads the font file `name` (through the search paths) and its picture; null and a log
    // line when the file is missing or broken.
    static std::shared_ptr<BitmapFont> load(const std::string& name);
    // Reads a font from the text of its file; `folder` (ending in '/', or "") is where
    // its picture is looked for first (before the search paths).
    static std::shared_ptr<BitmapFont> parse(const std::string& json, const std::string& name,
                                             const std::string& folder);

    // The glyph of `character`, or null (logged once per character) when the font has none.
    const Glyph* glyph(char32_t character) const;
    float getLineHeight() const { return lineHeight_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const std::string& getName() const { return name_; }

    // The code points of UTF-8 `text`; each broken byte becomes U+FFFD.
    static std::vector<char32_t> decodeUtf8(std::string_view text);

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    float lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace ng
