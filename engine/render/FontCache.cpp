/*
 * Turns pieces of text into white pictures through SDL_ttf and keeps the outcome of the steps in
 * tables. A request goes from render() to openFont(), which gets a file and face from resolve()
 * and opens it at a pixel size; the drawn surface becomes a texture stored under a key made from
 * the whole request. measure() asks the font directly for a single line and otherwise takes the
 * size of the rendered picture. Fonts are raw pointers that clear() closes, so none may be used
 * after it, while textures and bitmap fonts are shared with their holders.
 */
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/LineBreaks.h"
#include "engine/render/SystemFonts.h"
#include "engine/render/Texture.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

// Text pictures kept beyond this many are dropped when nothing holds them.
constexpr std::size_t kTextCacheSoftLimit = 512;

// Case is ignored, so "A.TTC" counts as a file; a family name that merely contains a dot does not.
bool isFontFileName(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    return strcasecmp(ext.c_str(), ".ttf") == 0 || strcasecmp(ext.c_str(), ".ttc") == 0 ||
           strcasecmp(ext.c_str(), ".otf") == 0;
}

bool ttfReady() {
    // A static local runs this once per process, so a failed start is remembered and not tried
    // again.
    static const bool ready = TTF_WasInit() != 0 || TTF_Init() == 0;
    if (!ready) {
        static bool reported = false;
        if (!std::exchange(reported, true)) {
            log("text cannot be drawn: %s", TTF_GetError());
        }
    }
    return ready;
}

std::string textKey(const FontCache::TextRequest& r) {
    // The separator keeps neighbouring fields from running together; the text, which may hold
    // anything, comes last.
    return r.font + '\x1f' + std::to_string(r.size) + '\x1f' + std::to_string(r.wrapWidth) +
           '\x1f' + std::to_string(static_cast<int>(r.alignment)) + '\x1f' +
           std::to_string(r.pixelsPerPoint) + '\x1f' + r.text;
}

int pixelSizeOf(const FontCache::TextRequest& r) {
    // Size 18 at 1.5 pixels per point opens the font at 27; the floor of 1 keeps tiny sizes from
    // rounding to 0.
    return std::max(1, static_cast<int>(std::lround(r.size * r.pixelsPerPoint)));
}

int wrappedAlign(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlignment::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

FontCache* FontCache::getInstance() {
    return &ServiceSlot<FontCache>::current();
}

FontCache::~FontCache() {
    clear();
}

std::optional<FontCache::FontFace> FontCache::resolve(const std::string& name) {
    auto it = faces_.find(name);
    if (it == faces_.end()) {
        // A failed match is stored as nullopt too, so each name is searched for once until
        // clear().
        it = faces_.emplace(name, match(name)).first;
    }
    return it->second;
}

std::optional<FontCache::FontFace> FontCache::match(const std::string& name) {
    // A file name is looked up through FileUtils first; failing that, the system fonts are asked
    // with the extension taken off, "abc.ttf" giving "abc".
    if (isFontFileName(name)) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        if (!path.empty()) {
            return FontFace{path, 0};
        }
        return SystemFonts::match(name, std::filesystem::path(name).stem().string());
    }
    return SystemFonts::match(name, name);
}

TTF_Font* FontCache::openFont(const std::string& name, int pixelSize) {
    if (!ttfReady()) {
        return nullptr;
    }
    std::optional<FontFace> face = resolve(name);
    if (!face) {
        return nullptr;
    }
    // Keyed by file, face and size rather than by name, so two names that resolve to the same face
    // share one handle and clear() closes it once.
    std::string key =
        face->file + '#' + std::to_string(face->index) + '@' + std::to_string(pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
    if (font == nullptr) {
        log("font %s (%s) cannot be opened: %s", name.c_str(), face->file.c_str(), TTF_GetError());
    }
    // A font that failed stays null in the table, so it is reported once.
    fonts_.emplace(key, font);
    return font;
}

Size FontCache::measure(const TextRequest& request) {
    if (request.text.empty()) {
        return {};
    }
    // A single line needs no picture, only the font's metrics.
    bool oneLine = request.wrapWidth <= 0 && request.text.find('\n') == std::string::npos;
    if (!oneLine) {
        // The picture stays in the cache, so a later render() of the same request finds it.
        std::shared_ptr<Texture> picture = render(request);
        return picture != nullptr ? picture->getContentSize() : Size{};
    }
    TTF_Font* font = openFont(request.font, pixelSizeOf(request));
    int w = 0;
    int h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, request.text.c_str(), &w, &h) != 0) {
        return {};
    }
    // SDL_ttf answers in pixels; 54 pixels at 2 per point are 27 points.
    return {static_cast<float>(w) / request.pixelsPerPoint,
            static_cast<float>(h) / request.pixelsPerPoint};
}

std::shared_ptr<Texture> FontCache::render(const TextRequest& request) {
    if (request.text.empty()) {
        return nullptr;
    }
    std::string key = textKey(request);
    if (auto it = texts_.find(key); it != texts_.end()) {
        return it->second;
    }
    TTF_Font* font = openFont(request.font, pixelSizeOf(request));
    if (font == nullptr) {
        return nullptr;
    }
    // The alignment is state of the font, which requests share, so it is set before every drawing.
    TTF_SetFontWrappedAlign(font, wrappedAlign(request.alignment));
    const SDL_Color white{255, 255, 255, 255};
    // The lines are broken here, by the rules of Chinese text; the renderer only follows the
    // newlines.
    std::string lines = request.text;
    if (request.wrapWidth > 0) {
        // The limit is turned into pixels because the callback measures in pixels: 200 points at
        // 1.5 become 300.
        lines = breakLines(
            request.text, request.wrapWidth * request.pixelsPerPoint,
            [font](const std::string& line) {
                int w = 0;
                int h = 0;
                // A line that cannot be measured counts as 0 wide and so is taken to fit.
                return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
            });
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0);
    if (surface == nullptr) {
        log("text \"%s\" cannot be drawn: %s", request.text.c_str(), TTF_GetError());
        return nullptr;
    }
    auto picture = Texture::fromSurface(surface, "text:" + request.text, request.pixelsPerPoint);
    if (picture != nullptr) {
        evictUnusedTexts();
        texts_.emplace(std::move(key), picture);
    }
    return picture;
}

void FontCache::evictUnusedTexts() {
    if (texts_.size() >= kTextCacheSoftLimit) {
        // A count of 1 means that only this table holds the picture. Pictures in use stay, so the
        // table can grow past the limit.
        std::erase_if(texts_, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
}

std::shared_ptr<BitmapFont> FontCache::getBitmapFont(const std::string& name) {
    auto it = bitmapFonts_.find(name);
    if (it == bitmapFonts_.end()) {
        // A broken file stays null here, so it is reported once.
        it = bitmapFonts_.emplace(name, BitmapFont::load(name)).first;
    }
    return it->second;
}

void FontCache::clear() {
    // Closing comes before the table is emptied, since the table holds the only record of the
    // handles; fonts that failed to open are null and skipped.
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    fonts_.clear();
    faces_.clear();
    texts_.clear();
    bitmapFonts_.clear();
}

}  // namespace ng
