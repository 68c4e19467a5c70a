/*
 * Shows text through a label that the widget owns and draws itself instead of adding it as a
 * child. Setters for the string and font change the label and then relayout, which takes over the
 * label's measured size unless the widget's size is fixed. Both ways of sizing end in
 * onSizeChanged, where the label is placed. The label is made in init and used unchecked
 * afterwards.
 */
#include "engine/ui/Text.h"

#include "engine/base/Create.h"
#include "engine/scene/Label.h"

namespace ng {

Text* Text::create() {
    return createInitialized<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (widget != nullptr) {
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setString(text);
    }
    return widget;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    label_ = Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize);
    // Failing here when there is no label is what lets the other methods skip a null check.
    return label_ != nullptr;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    relayout();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontName(const std::string& fontName) {
    label_->setSystemFontName(fontName);
    relayout();
}

const std::string& Text::getFontName() const {
    return label_->getSystemFontName();
}

void Text::setFontSize(float fontSize) {
    label_->setSystemFontSize(fontSize);
    relayout();
}

float Text::getFontSize() const {
    return label_->getSystemFontSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return label_->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return label_->getVerticalAlignment();
}

void Text::relayout() {
    // A fixed size needs nothing here, because onSizeChanged has already given the label its box.
    // Otherwise adaptContentSize also calls onSizeChanged, which centres the label again.
    if (!hasCustomSize()) {
        adaptContentSize(label_->getContentSize());
    }
}

void Text::onSizeChanged() {
    // Without a fixed size the label gets no box, so relayout can go on measuring the text's own
    // extent.
    if (hasCustomSize()) {
        label_->setDimensions(getContentSize());
    }
    // In a widget of 120 x 40 the label's anchor goes to (60, 20).
    label_->setPosition({getContentSize().width / 2, getContentSize().height / 2});
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

// clone() has fixed the copy's size beforehand if the source's was fixed, so the relayouts set off
// here leave it alone; otherwise they size the copy from the copied font and text.
void Text::copySpecialProperties(const Widget& source) {
    const auto& text = dynamic_cast<const Text&>(source);
    setFontName(text.getFontName());
    setFontSize(text.getFontSize());
    setTextHorizontalAlignment(text.getTextHorizontalAlignment());
    setTextVerticalAlignment(text.getTextVerticalAlignment());
    setString(text.getString());
}

void Text::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                Color3B color) {
    label_->visit(renderer, toWorld, opacity, pictureColor(color));
}

}  // namespace ng
