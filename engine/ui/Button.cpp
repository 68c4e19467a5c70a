/*
 * Keeps three pictures and an optional title label, and picks the picture anew at each draw from
 * the enabled and highlighted state, so a state change has nothing to swap. Only the normal
 * picture feeds the content size. The title setters build the label on first need, while the
 * getters answer defaults without building it. A copy starts as a blank button and is filled by
 * replaying the loaders and title setters.
 */
#include "engine/ui/Button.h"

#include "engine/base/Create.h"
#include "engine/scene/Label.h"

namespace ng {

Button* Button::create() {
    return createInitialized<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* button = create();
    if (button != nullptr) {
        button->loadTextures(normal, pressed, disabled);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
    loadTextureNormal(normal);
}

void Button::loadTextureNormal(const std::string& normal) {
    normal_.load(normal);
    // Must follow the load, so that the size handed on is the new picture's.
    adaptContentSize(normal_.getSize());
}

// Disabled is tested first, so a disabled button that is also highlighted shows its disabled
// picture. If that picture is empty, the highlight test still runs and the pressed picture can
// appear.
WidgetPicture& Button::pictureShown() {
    if (!isEnabled() && !disabled_.isEmpty()) {
        return disabled_;
    }
    if (isHighlighted() && !pressed_.isEmpty()) {
        return pressed_;
    }
    return normal_;
}

// --- Title ---

Label& Button::title() {
    if (title_ == nullptr) {
        title_ = Label::createWithSystemFont("", kDefaultTitleFont, kDefaultTitleFontSize);
        // The button may have got its size before the label existed, so the new label is centred
        // at once instead of waiting for the next size change.
        onSizeChanged();
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) {
    title().setString(text);
}
std::string Button::getTitleText() const {
    return title_ ? title_->getString() : "";
}

void Button::setTitleFontName(const std::string& fontName) {
    title().setSystemFontName(fontName);
}
std::string Button::getTitleFontName() const {
    return title_ ? title_->getSystemFontName() : kDefaultTitleFont;
}

void Button::setTitleFontSize(float fontSize) {
    title().setSystemFontSize(fontSize);
}
float Button::getTitleFontSize() const {
    return title_ ? title_->getSystemFontSize() : kDefaultTitleFontSize;
}

void Button::setTitleColor(Color3B color) {
    title().setColor(color);
}
Color3B Button::getTitleColor() const {
    return title_ ? title_->getColor() : Color3B{};
}

// A 120 by 40 button puts its title at (60, 20). The size can change while there is no title yet,
// hence the check.
void Button::onSizeChanged() {
    if (title_ != nullptr) {
        title_->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    }
}

// --- Copies and drawing ---

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget& source) {
    // The reference cast throws std::bad_cast when the source is not a Button.
    const auto& button = dynamic_cast<const Button&>(source);
    loadTextures(button.getNormalImage(), button.getPressedImage(), button.getDisabledImage());
    // Calling the setters regardless would build a label for a copy of a button without a title.
    if (button.title_ != nullptr) {
        setTitleFontName(button.getTitleFontName());
        setTitleFontSize(button.getTitleFontSize());
        setTitleColor(button.getTitleColor());
        setTitleText(button.getTitleText());
    }
}

void Button::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                  Color3B color) {
    const Size& size = getContentSize();
    Color3B tint = pictureColor(color);
    pictureShown().draw(renderer, toWorld, opacity, tint, Rect(0, 0, size.width, size.height));
    // The label is not added as a child here, so this visit draws it, after the picture and
    // therefore on top.
    if (title_ != nullptr) {
        title_->visit(renderer, toWorld, opacity, tint);
    }
}

}  // namespace ng
