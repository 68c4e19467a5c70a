#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace ng {

// A text label in an installed font. Its size is the text's size; once the size is fixed the
// text is laid out in that box by the two alignments (wrapping at its width). The node colour
// tints the text. Anchor (0.5, 0.5).
class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 20;
    static inline const std::string kDefaultFont = "Arial";

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    // UTF-8.
    void setString(const std::string& text);
    void setText(const std::string& text) { setString(text); }
    const std::string& getString() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    // Em size in design points; default kDefaultFontSize.
    void setFontSize(float fontSize);
    float getFontSize() const;
    // Default Left / Top; they matter once the size is fixed.
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    Text() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void onSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void relayout();

    RefPtr<Label> label_;
};

}  // namespace ng
