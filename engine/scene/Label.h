#pragma once

#include <memory>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Node.h"

namespace ng {

class Texture;
struct TexturedQuad;

// Text in an installed font. The text is drawn white and tinted by the node's colour (and by
// the text colour); anchor (0.5, 0.5). Without dimensions the content size is the size of the
// rendered text; with a width the lines wrap at it, and with a height too the content is that
// box, the text placed in it by the two alignments.
class Label : public Node {
public:
    // `fontSize` is the em size in design points. A font that is not installed falls back to
    // another (logged once); the label never fails to be created.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, Size dimensions = {0, 0},
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // UTF-8.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return fontSize_; }
    // (0, 0): no box; a width alone wraps the lines and leaves the height to the text.
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // Multiplies the node colour and opacity (default opaque white).
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }

    // A rim of `color` (its alpha times the node opacity) `width` design points wide around
    // every glyph, so that the text reads on any background; width 0: none (the default).
    void enableOutline(Color4B color, float width);
    float getOutlineWidth() const { return outlineWidth_; }
    Color4B getOutlineColor() const { return outlineColor_; }

    Label();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void layout();
    void drawOutline(Renderer& renderer, const TexturedQuad& quad, const AffineTransform& toWorld,
                     std::uint8_t opacity);

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    float pixelsPerPoint_ = 1;
    // Drawn on first need: headless runs without a renderer never draw text at all.
    std::shared_ptr<Texture> picture_;
};

}  // namespace ng
