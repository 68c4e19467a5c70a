/*
 * Loads a font whose glyphs are rectangles in one picture, and looks characters up in it. load()
 * finds and reads the file, then hands its text to parse(), which builds the glyph table; a fault
 * in the file as a whole gives null, a malformed glyph entry costs only that glyph. The same UTF-8
 * decoder turns the file's glyph keys into the code points that glyph() is asked for.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDocument.h"
#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace {

using nlohmann::json;

constexpr char32_t kReplacement = 0xFFFD;

// The picture is looked for beside the font file first, then through the search paths.
std::shared_ptr<Texture> loadPicture(const std::string& picture, const std::string& folder) {
    return TextureCache::getInstance()->addImage(
        FileUtils::getInstance()->resolveBeside(picture, folder));
}

// Length of the UTF-8 sequence a lead byte starts, 0 when it cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Leads above 0xF4 would pass U+10FFFF, the last code point.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

std::vector<char32_t> BitmapFont::decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = sequenceLength(lead);
        // The length check also keeps the loop below inside the text. A sequence cut off by the
        // end costs one byte here, and the bytes after it are tried as leads in turn.
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
        // C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Only the lead is skipped, so a character right behind it is still found: C3 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log("bitmap font %s not found", name.c_str());
        return nullptr;
    }
    auto data = FileUtils::readFile(path);
    if (!data) {
        log("bitmap font %s cannot be read", name.c_str());
        return nullptr;
    }
    std::string text(data->begin(), data->end());
    return parse(text, name, FileUtils::folderOf(path));
}

std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& name,
                                              const std::string& folder) {
    std::optional<json> root = JsonDocument::parse(text, "bitmap font " + name);
    if (!root || !root->is_object()) {
        log("bitmap font %s is not a JSON object", name.c_str());
        return nullptr;
    }
    JsonFields fields(*root, "bitmap font " + name);
    std::string picture = fields.getString("picture");
    const json* glyphs = fields.getObject("glyphs");
    if (picture.empty() || glyphs == nullptr) {
        log("bitmap font %s needs a \"picture\" and \"glyphs\"", name.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    font->name_ = name;
    font->texture_ = loadPicture(picture, folder);
    for (const auto& [key, value] : glyphs->items()) {
        std::vector<char32_t> characters = decodeUtf8(key);
        // An empty key or one of two letters decodes to a count other than one.
        if (characters.size() != 1 || !value.is_object()) {
            log("bitmap font %s: glyph \"%s\" skipped (one character and an object expected)",
                name.c_str(), key.c_str());
            continue;
        }
        JsonFields glyphFields(value, "bitmap font " + name + " glyph \"" + key + "\"");
        Glyph glyph;
        glyph.source = glyphFields.getRect("rect").value_or(Rect{});
        glyph.offset = glyphFields.getVec2("offset").value_or(Vec2{});
        glyph.advance = glyphFields.getFloat("advance", glyph.source.size.width);
        font->glyphs_[characters.front()] = glyph;
    }
    // The default line height reaches down to the lowest glyph bottom: offset 4 and height 20 give
    // 24. With no glyphs it is 0.
    float tallest = 0;
    for (const auto& [character, glyph] : font->glyphs_) {
        tallest = std::max(tallest, glyph.offset.y + glyph.source.size.height);
    }
    font->lineHeight_ = fields.getFloat("lineHeight", tallest);
    return font;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const {
    auto it = glyphs_.find(character);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    // insert() reports true only for a character not yet in the set, so a text laid out again and
    // again logs its gap once.
    if (reportedMissing_.insert(character).second) {
        log("bitmap font %s has no glyph for U+%04X", name_.c_str(),
            static_cast<unsigned>(character));
    }
    return nullptr;
}

}  // namespace ng
