/*
 * Shows text through a bitmap font label that exists only while a font file is set and could be
 * loaded. The widget keeps the text and file name itself, so they can be set in either order: a
 * new file rebuilds the label from the kept text, and new text updates the label in place.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/base/Create.h"

namespace ng {

TextBMFont* TextBMFont::create() {
    return createInitialized<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (widget != nullptr) {
        widget->setFntFile(fntFile);
        widget->setString(text);
    }
    return widget;
}

bool TextBMFont::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    rebuildLabel();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (label_ != nullptr) {
        label_->setString(text);
    }
    // Runs without a label as well, so the widget then falls back to an empty size unless its size
    // is fixed.
    adaptContentSize(label_ ? label_->getContentSize() : Size{});
}

void TextBMFont::rebuildLabel() {
    // An empty name drops the previous label, and the text survives in text_ for the next font.
    label_ = fntFile_.empty() ? nullptr : LabelBMFont::create(text_, fntFile_);
    if (label_ != nullptr) {
        label_->setAnchorPoint({0.5f, 0.5f});
    }
    adaptContentSize(label_ ? label_->getContentSize() : Size{});
}

void TextBMFont::onSizeChanged() {
    if (label_ != nullptr) {
        // A fixed size only moves the label to the new centre; the text is neither scaled nor
        // wrapped to fit.
        label_->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    }
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget& source) {
    const auto& label = dynamic_cast<const TextBMFont&>(source);
    // Assigned directly because setFntFile builds the label from text_ and measures it once.
    text_ = label.text_;
    setFntFile(label.fntFile_);
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                      Color3B color) {
    if (label_ != nullptr) {
        label_->visit(renderer, toWorld, opacity, pictureColor(color));
    }
}

}  // namespace ng
