/*
 * Turns text into one textured quad per glyph and draws them all from the font's single picture.
 * `layout` does the work whenever text, font or alignment changes: a first pass places glyphs line
 * by line, and a second aligns the lines and lifts them into content space once the total size is
 * known. `draw` then only walks the finished quads. Without a font the label stays valid, with no
 * glyphs and zero size.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>

#include "engine/render/BitmapFont.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"

namespace ng {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fontFile,
                                 TextHAlignment alignment) {
    auto* label = new LabelBMFont();
    if (!label->initWithText(text, fontFile, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelBMFont::LabelBMFont() {
    setAnchorPoint({0.5f, 0.5f});
}

bool LabelBMFont::initWithText(const std::string& text, const std::string& fontFile,
                               TextHAlignment alignment) {
    if (!Node::init()) {
        return false;
    }
    text_ = text;
    fontFile_ = fontFile;
    alignment_ = alignment;
    // The font has to be fetched before `layout`, which takes its metrics from it. A null font
    // does not make the initialisation fail.
    font_ = FontCache::getInstance()->getBitmapFont(fontFile);
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        layout();
    }
}

void LabelBMFont::setFntFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    font_ = FontCache::getInstance()->getBitmapFont(fontFile);
    // The quads hold source rectangles of the previous font, which would cut wrong pieces out of
    // the new picture, so they are rebuilt.
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::layout() {
    // Cleared before the font check, so that losing the font leaves no old glyphs behind.
    glyphs_.clear();
    if (font_ == nullptr) {
        setContentSize({});
        return;
    }
    // Glyph boxes are first laid out with the top of the first line at y = 0 and lines going
    // down; once the size is known they are lifted into content space (origin bottom left).
    struct Line {
        std::size_t firstGlyph;
        float width;
    };
    // There is one line from the start, even for empty text, so `lines.back()` is valid
    // throughout.
    std::vector<Line> lines{{0, 0}};
    float pen = 0;
    float lineTop = 0;
    const float lineHeight = font_->getLineHeight();
    for (char32_t character : BitmapFont::decodeUtf8(text_)) {
        if (character == U'\n') {
            // The new line starts at the index the next glyph will get. An empty line thus shares
            // its start with the following one and covers no glyphs.
            lines.push_back({glyphs_.size(), 0});
            pen = 0;
            lineTop -= lineHeight;
            continue;
        }
        const BitmapFont::Glyph* glyph = font_->glyph(character);
        if (glyph == nullptr) {
            continue;
        }
        const Rect& source = glyph->source;
        // The offset runs down from the line's top while y runs up: a line top of -20, an offset
        // of 3 and a height of 12 put the box between -35 and -23.
        Rect box{pen + glyph->offset.x, lineTop - glyph->offset.y - source.size.height,
                 source.size.width, source.size.height};
        glyphs_.push_back({source, box});
        pen += glyph->advance;
        // A line's width is the sum of its advances, so trailing spaces that have a glyph count,
        // and a glyph's box may reach past it.
        lines.back().width = pen;
    }
    float width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    const float height = lineHeight * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t end = i + 1 < lines.size() ? lines[i + 1].firstGlyph : glyphs_.size();
        float shift = (width - lines[i].width) * spareFraction(alignment_);
        for (std::size_t g = lines[i].firstGlyph; g < end; ++g) {
            glyphs_[g].box.origin += Vec2{shift, height};
        }
    }
    // Empty text would otherwise be one line high, because of the initial line.
    setContentSize(text_.empty() ? Size{} : Size{width, height});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                       Color3B color) {
    if (font_ == nullptr || font_->getTexture() == nullptr) {
        return;
    }
    const Texture& picture = *font_->getTexture();
    for (const TexturedQuad& glyph : glyphs_) {
        // A glyph rectangle reaching past the picture is trimmed, and one wholly outside becomes
        // empty and is skipped. The stored quads and the content size stay untouched.
        glyph.clippedToTexture(picture.getPixelsWide(), picture.getPixelsHigh())
            .draw(renderer, picture, toWorld, Color4B(color, opacity));
    }
}

}  // namespace ng
