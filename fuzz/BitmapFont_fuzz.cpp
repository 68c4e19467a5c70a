// Bitmap fonts: a label laid out with a font the reader takes is as wide as its widest line's
// advances and as tall as its lines, and decoding never makes more characters than bytes.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BitmapFont.h"
#include "engine/scene/LabelBMFont.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

// What the game's fonts are asked to draw: digits and "x + / - :", on two lines.
constexpr const char* kLabelText = "0123456789 x+/-:\n90:10";

// The label's size as its contract computes it from the font's glyphs.
ng::Size expectedSize(const ng::BitmapFont& font, const std::string& text) {
    float widest = 0;
    float pen = 0;
    float lineWidth = 0;
    int lines = 1;
    for (char32_t character : ng::BitmapFont::decodeUtf8(text)) {
        if (character == U'\n') {
            widest = std::max(widest, lineWidth);
            pen = lineWidth = 0;
            ++lines;
        } else if (const ng::BitmapFont::Glyph* glyph = font.glyph(character)) {
            pen += glyph->advance;
            lineWidth = pen;
        }
    }
    widest = std::max(widest, lineWidth);
    return {widest, font.getLineHeight() * static_cast<float>(lines)};
}

}  // namespace

NG_FUZZ_TARGET(BitmapFont) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string text(asText(data, size));
    require(ng::BitmapFont::decodeUtf8(text).size() <= text.size(),
            "decoding makes no more characters than bytes");

    std::string path = engine.writeScratch("fuzz.font.json", text);
    std::shared_ptr<ng::BitmapFont> font = ng::BitmapFont::load(path);
    require((font != nullptr) == (ng::BitmapFont::parse(text, path, "") != nullptr),
            "a font file loads exactly when its text parses");
    if (font) {
        ng::LabelBMFont* label = ng::LabelBMFont::create(kLabelText, path);
        require(label != nullptr, "a label can use any font that loads");
        ng::Size expected = expectedSize(*font, kLabelText);
        require(label->getContentSize().width == expected.width &&
                    label->getContentSize().height == expected.height,
                "a label is as wide as its widest line and as tall as its lines");
    }
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
