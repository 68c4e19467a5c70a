#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Size.h"
#include "engine/render/TextAlignment.h"

typedef struct _TTF_Font TTF_Font;

namespace ng {

class BitmapFont;
class Texture;

// Fonts and text pictures. System fonts are named as the game names them ("微软雅黑") and
// resolve through fontconfig to installed files; a Chinese name is served by an installed
// font that covers Chinese, and a name that cannot be matched at all falls back to any
// installed font (one log line). Text is drawn white, to be tinted by the label. Works
// without a window (TrueType only). Main thread only.
class FontCache {
public:
    // One piece of text as a label asks for it.
    struct TextRequest {
        std::string text;     // UTF-8; "\n" starts a new line
        std::string font;     // family name, or a font file name
        float size = 0;       // em size in design points
        float wrapWidth = 0;  // design points; 0: lines break only at "\n"
        TextHAlignment alignment = TextHAlignment::Left;  // of the lines among themselves
        float pixelsPerPoint = 1;                         // pixels drawn per design point
    };

    // An installed font file and its face in that file.
    struct FontFace {
        std::string file;
        long index = 0;
    };

    // The current instance: the one an `EngineServices` owns while it lives, else the
    // process's own, built on first use and destroyed at exit. The TrueType library is started
    // on first use and never shut down, so a cache may close its fonts whenever it goes.
    static FontCache* getInstance();

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font file that `name` is drawn with; nullopt when no font is installed at all.
    std::optional<FontFace> resolve(const std::string& name);

    // The size of the text's picture in design points; (0, 0) for empty text or no font.
    Size measure(const TextRequest& request);
    // The text's picture (white, alpha from the glyphs), cached by every field of the
    // request; null for empty text or when no font is installed.
    std::shared_ptr<Texture> render(const TextRequest& request);

    // The bitmap font file `name`, read once; null when missing or broken.
    std::shared_ptr<BitmapFont> getBitmapFont(const std::string& name);

    // Closes every font and forgets every picture.
    void clear();

private:
    TTF_Font* openFont(const std::string& name, int pixelSize);
    std::optional<FontFace> match(const std::string& name);
    void evictUnusedTexts();

    std::unordered_map<std::string, std::optional<FontFace>> faces_;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> texts_;
    std::unordered_map<std::string, std::shared_ptr<BitmapFont>> bitmapFonts_;
};

}  // namespace ng
