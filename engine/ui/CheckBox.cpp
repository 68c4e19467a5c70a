/*
 * Draws a box in two layers, a background and, while selected, a mark over it, choosing each
 * layer's picture at draw time from the current state. A tap flips the selected flag and then
 * tells the callback; the next draw reads the same flag, so nothing else needs refreshing. Copies
 * take over the pictures and the flag.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace ng {

CheckBox* CheckBox::create() {
    return createInitialized<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled) {
    CheckBox* box = create();
    if (box != nullptr) {
        box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled);
    }
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    background_.load(background);
    backgroundSelected_.load(backgroundSelected);
    cross_.load(cross);
    backgroundDisabled_.load(backgroundDisabled);
    crossDisabled_.load(crossDisabled);
    // The background alone decides the size, and has to be loaded before it is asked for it.
    adaptContentSize(background_.getSize());
}

// The disabled picture wins over the pressed one; an empty picture is passed over, ending at the
// plain background.
WidgetPicture& CheckBox::backgroundShown() {
    if (!isEnabled() && !backgroundDisabled_.isEmpty()) {
        return backgroundDisabled_;
    }
    if (isHighlighted() && !backgroundSelected_.isEmpty()) {
        return backgroundSelected_;
    }
    return background_;
}

// The mark has no pressed variant, so a highlight changes only the background beneath it.
WidgetPicture& CheckBox::crossShown() {
    return !isEnabled() && !crossDisabled_.isEmpty() ? crossDisabled_ : cross_;
}

void CheckBox::onTapped() {
    // Holds a reference until the method ends, since the callback may drop the last other one, for
    // instance by removing the box from its parent.
    RefPtr<CheckBox> self(this);
    // Flipped before the callback runs, so isSelected() called from inside it agrees with the
    // reported event.
    selected_ = !selected_;
    if (callback_) {
        // Runs a local copy, because a handler that calls addEventListener would otherwise replace
        // the function object while it is executing.
        Callback callback = callback_;
        callback(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget& source) {
    const auto& box = dynamic_cast<const CheckBox&>(source);
    loadTextures(box.background_.getName(), box.backgroundSelected_.getName(), box.cross_.getName(),
                 box.backgroundDisabled_.getName(), box.crossDisabled_.getName());
    // Set directly, so copying a selected box reports no event. The source's callback is not
    // carried over here.
    selected_ = box.selected_;
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                    Color3B color) {
    const Size& size = getContentSize();
    Rect area(0, 0, size.width, size.height);
    Color3B tint = pictureColor(color);
    backgroundShown().draw(renderer, toWorld, opacity, tint, area);
    if (selected_) {
        WidgetPicture& cross = crossShown();
        // The mark keeps its own size, centred on the box.
        Size mark = cross.getSize();
        // A 24 by 20 mark on a 40 by 40 box starts at (8, 10). A mark larger than the box gets a
        // negative origin and sticks out equally on opposite sides.
        Rect markArea((size.width - mark.width) / 2, (size.height - mark.height) / 2, mark.width,
                      mark.height);
        cross.draw(renderer, toWorld, opacity, tint, markArea);
    }
}

}  // namespace ng
