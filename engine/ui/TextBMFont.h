#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/ui/Widget.h"

namespace ng {

// A label drawn with a bitmap font. Its size is the text's size; the node colour tints it.
// Without a font file (or with a missing one, logged) it shows nothing. Anchor (0.5, 0.5).
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    // UTF-8.
    void setString(const std::string& text);
    void setText(const std::string& text) { setString(text); }
    const std::string& getString() const { return text_; }

    TextBMFont() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void onSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void rebuildLabel();

    std::string fntFile_;
    std::string text_;
    RefPtr<LabelBMFont> label_;
};

}  // namespace ng
