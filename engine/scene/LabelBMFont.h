#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextAlignment.h"
#include "engine/render/TexturedQuad.h"
#include "engine/scene/Node.h"

namespace ng {

class BitmapFont;

// Text drawn from a bitmap font file (docs/formats.md, "Bitmap fonts"): one picture, one
// rectangle per character. Lines break at "\n"; the content size is the widest line by the
// number of lines times the font's line height. Characters the font lacks are skipped (logged
// once per font and character). Anchor (0.5, 0.5). A missing font file gives an empty label.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fontFile,
                               TextHAlignment alignment = TextHAlignment::Left);
    bool initWithText(const std::string& text, const std::string& fontFile,
                      TextHAlignment alignment);

    // UTF-8.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fontFile);
    const std::string& getFntFile() const { return fontFile_; }
    // How lines shorter than the widest sit (default left).
    void setAlignment(TextHAlignment alignment);

    LabelBMFont();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void layout();

    std::string text_;
    std::string fontFile_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<BitmapFont> font_;
    // One per drawn glyph, in content space.
    std::vector<TexturedQuad> glyphs_;
};

}  // namespace ng
