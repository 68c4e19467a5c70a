#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace ng {

// A push button: the normal picture, the pressed one while a claimed touch is held inside,
// the disabled one while disabled (a missing pressed or disabled picture falls back to the
// normal one), and an optional title centred on it. Its size is the normal picture's size
// unless the size was fixed, in which case the pictures are stretched. Anchor (0.5, 0.5);
// touch enabled from the start.
class Button : public Widget {
public:
    static constexpr float kDefaultTitleFontSize = 14;
    static inline const std::string kDefaultTitleFont = "Arial";

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& normal);
    void loadTexturePressed(const std::string& pressed) { pressed_.load(pressed); }
    void loadTextureDisabled(const std::string& disabled) { disabled_.load(disabled); }
    const std::string& getNormalImage() const { return normal_.getName(); }
    const std::string& getPressedImage() const { return pressed_.getName(); }
    const std::string& getDisabledImage() const { return disabled_.getName(); }

    // UTF-8; "" shows no title.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    // Em size in design points; default kDefaultTitleFontSize.
    void setTitleFontSize(float fontSize);
    float getTitleFontSize() const;
    // Default white.
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;

    Button() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void onSizeChanged() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    WidgetPicture& pictureShown();
    Label& title();

    WidgetPicture normal_;
    WidgetPicture pressed_;
    WidgetPicture disabled_;
    // Made on first use: most buttons have no title.
    RefPtr<Label> title_;
};

}  // namespace ng
