#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace ng {

enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

// A box that a tap (a touch lifted inside it) selects or unselects, reporting the new state.
// Setting the state from code reports nothing. Its size is the background picture's size;
// anchor (0.5, 0.5); touch enabled from the start.
class CheckBox : public Widget {
public:
    using EventType = CheckBoxEventType;
    using Callback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    // Pictures: the background, the background shown while pressed, the check mark drawn over
    // the background when selected, and the two shown when disabled ("" for none; a missing
    // pressed or disabled picture falls back to the normal one).
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }

    // One handler, replaced by the next call; it runs after the touch handler's Ended.
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    CheckBox() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void onTapped() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    WidgetPicture& backgroundShown();
    WidgetPicture& crossShown();

    WidgetPicture background_;
    WidgetPicture backgroundSelected_;
    WidgetPicture cross_;
    WidgetPicture backgroundDisabled_;
    WidgetPicture crossDisabled_;
    bool selected_ = false;
    Callback callback_;
};

}  // namespace ng
