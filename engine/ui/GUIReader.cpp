/*
 * Turns parsed layout objects into live widget trees. A table maps a type name to a create
 * function, a configure function and a flag for whether "size" applies. buildWidget looks up the
 * type, creates the widget, applies the size, the type's own fields and the shared node properties
 * in that order, then recurses into the children. A null from anywhere in the recursion travels up
 * to the caller, so a tree comes back whole or not at all, apart from branches cut at the nesting
 * limit. Parses come from the file cache, and building only reads them.
 */
#include "engine/ui/GUIReader.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/JsonProperties.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace ng {

namespace {

// One of a few named values; anything else logs and gives `fallback`.
template <typename T>
T choose(const JsonProperties& p, const char* key, T fallback,
         std::initializer_list<std::pair<const char*, T>> names) {
    // An absent key is normal and stays silent; only a value that is present but unknown gets a
    // log line.
    if (!p.has(key)) {
        return fallback;
    }
    std::string value = p.getString(key);
    for (const auto& [name, result] : names) {
        // The match is exact, case included: "Left" for "hAlign" is not "left", so it is logged
        // and the fallback is used.
        if (value == name) {
            return result;
        }
    }
    log("%s: \"%s\" has no value \"%s\"; ignored", p.getSource().c_str(), key, value.c_str());
    return fallback;
}

void configureLayout(Widget& widget, const JsonProperties& p) {
    // The cast is unchecked. It holds because the type table pairs this function only with Layout,
    // and configureScrollView passes a ScrollView, which is also a Layout.
    auto& layout = static_cast<Layout&>(widget);
    if (p.has("backgroundImage")) {
        layout.setBackGroundImage(p.getString("backgroundImage"));
    }
    if (auto color = p.getColor("backgroundColor")) {
        // Clamped before narrowing to 8 bits: 300 becomes 255, where a bare cast would wrap it to
        // 44. The opacity is read only when a colour is given.
        auto opacity =
            static_cast<std::uint8_t>(std::clamp(p.getInt("backgroundOpacity", 255), 0, 255));
        layout.setBackGroundColor(*color, opacity);
    }
}

void configureButton(Widget& widget, const JsonProperties& p) {
    auto& button = static_cast<Button&>(widget);
    button.loadTextures(p.getString("normal"), p.getString("pressed"), p.getString("disabled"));
    // The title font, size and colour are read only when "title" is present; without it they have
    // no effect and nothing is logged.
    if (p.has("title")) {
        button.setTitleFontName(p.getString("titleFont", Button::kDefaultTitleFont));
        button.setTitleFontSize(p.getFloat("titleFontSize", Button::kDefaultTitleFontSize));
        button.setTitleColor(p.getColor("titleColor").value_or(Color3B{}));
        button.setTitleText(p.getString("title"));
    }
}

void configureImageView(Widget& widget, const JsonProperties& p) {
    static_cast<ImageView&>(widget).loadTexture(p.getString("image"));
}

void configureText(Widget& widget, const JsonProperties& p) {
    auto& text = static_cast<Text&>(widget);
    text.setFontName(p.getString("font", Text::kDefaultFont));
    text.setFontSize(p.getFloat("fontSize", Text::kDefaultFontSize));
    // An unknown alignment name costs only a log line: the text falls back to left and top, and
    // the load goes on.
    text.setTextHorizontalAlignment(choose(p, "hAlign", TextHAlignment::Left,
                                           {{"left", TextHAlignment::Left},
                                            {"center", TextHAlignment::Center},
                                            {"right", TextHAlignment::Right}}));
    text.setTextVerticalAlignment(choose(p, "vAlign", TextVAlignment::Top,
                                         {{"top", TextVAlignment::Top},
                                          {"center", TextVAlignment::Center},
                                          {"bottom", TextVAlignment::Bottom}}));
    text.setString(p.getString("text"));
}

void configureTextBMFont(Widget& widget, const JsonProperties& p) {
    auto& label = static_cast<TextBMFont&>(widget);
    label.setFntFile(p.getString("fntFile"));
    label.setString(p.getString("text"));
}

void configureLoadingBar(Widget& widget, const JsonProperties& p) {
    auto& bar = static_cast<LoadingBar&>(widget);
    bar.loadTexture(p.getString("image"));
    // A bar without "percent" starts full. Values outside 0 to 100 need no check here, since
    // setPercent clamps them.
    bar.setPercent(p.getFloat("percent", 100));
    bar.setDirection(
        choose(p, "direction", LoadingBar::Direction::Left,
               {{"left", LoadingBar::Direction::Left}, {"right", LoadingBar::Direction::Right}}));
}

void configureScrollView(Widget& widget, const JsonProperties& p) {
    // The layout fields go first because a background picture may change the view's size, and the
    // inner size below falls back to that size.
    configureLayout(widget, p);
    auto& view = static_cast<ScrollView&>(widget);
    view.setDirection(choose(p, "direction", ScrollView::Direction::Vertical,
                             {{"vertical", ScrollView::Direction::Vertical},
                              {"horizontal", ScrollView::Direction::Horizontal},
                              {"both", ScrollView::Direction::Both}}));
    // Without "innerSize" the inner container is exactly as large as the view.
    view.setInnerContainerSize(p.getSize("innerSize").value_or(view.getContentSize()));
}

void configureCheckBox(Widget& widget, const JsonProperties& p) {
    auto& box = static_cast<CheckBox&>(widget);
    box.loadTextures(p.getString("background"), p.getString("backgroundSelected"),
                     p.getString("cross"), p.getString("backgroundDisabled"),
                     p.getString("crossDisabled"));
    box.setSelected(p.getBool("selected", false));
}

// One row of the type table. The configure function casts without a check, so it must be paired
// with a create function that makes that type or one derived from it.
struct WidgetType {
    Widget* (*create)();
    void (*configure)(Widget&, const JsonProperties&);
    // Whether "size" fixes the widget's size (the others take theirs from a picture or text).
    bool takesSize;
};

// Gives the create functions one common signature: a pointer to a function returning Button* does
// not convert to one returning Widget*, though the returned pointer itself does.
template <typename T>
Widget* createWidget() {
    return T::create();
}

// Fills the configure slot for plain widgets, so buildWidget can call through the pointer without
// testing it for null.
void configureNothing(Widget&, const JsonProperties&) {}

const std::unordered_map<std::string, WidgetType>& widgetTypes() {
    // Built on the first call and shared from then on. A new widget type needs a row here; until
    // then its name makes the whole load fail.
    static const std::unordered_map<std::string, WidgetType> types = {
        {"Widget", {createWidget<Widget>, configureNothing, true}},
        {"Layout", {createWidget<Layout>, configureLayout, true}},
        {"Button", {createWidget<Button>, configureButton, true}},
        {"ImageView", {createWidget<ImageView>, configureImageView, true}},
        {"Text", {createWidget<Text>, configureText, true}},
        {"TextBMFont", {createWidget<TextBMFont>, configureTextBMFont, false}},
        {"LoadingBar", {createWidget<LoadingBar>, configureLoadingBar, false}},
        {"ScrollView", {createWidget<ScrollView>, configureScrollView, true}},
        {"CheckBox", {createWidget<CheckBox>, configureCheckBox, false}},
    };
    return types;
}

void addChildWidget(Widget& parent, Widget* child) {
    // Lookup of addChild goes by the static type, so the cast lets ScrollView's own declaration be
    // found; through Widget& only an override of a virtual function could be reached.
    if (auto* view = dynamic_cast<ScrollView*>(&parent)) {
        view->addChild(child);
    } else {
        parent.addChild(child);
    }
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    return &ServiceSlot<GUIReader>::current();
}

Widget* GUIReader::widgetFromJsonFile(const std::string& name) {
    // The local shared pointer keeps the parse alive for the whole build, even if the cache lets
    // go of it. On null the cache has already logged the reason.
    auto root = files_.getRoot(name);
    return root ? widgetFromJson(*root, name) : nullptr;
}

Widget* GUIReader::widgetFromJson(const nlohmann::json& object, const std::string& source) {
    return buildWidget(object, source, 1);
}

// Children are built depth first and attached only once complete, so a parent never receives a
// half-built child. Returning null means refusing the whole tree, not skipping this one widget.
Widget* GUIReader::buildWidget(const nlohmann::json& object, const std::string& source, int level) {
    if (!object.is_object()) {
        log("%s: a widget should be an object", source.c_str());
        return nullptr;
    }
    JsonProperties p(object, source);
    std::string typeName = p.getString("type");
    auto type = widgetTypes().find(typeName);
    if (type == widgetTypes().end()) {
        log("%s: unknown widget type \"%s\"", source.c_str(), typeName.c_str());
        return nullptr;
    }
    Widget* widget = type->second.create();
    if (widget == nullptr) {
        return nullptr;
    }
    // A fixed size first: pictures and text loaded afterwards then stretch or lay out in it.
    if (auto size = p.getSize("size"); size && type->second.takesSize) {
        widget->setContentSize(*size);
    }
    type->second.configure(*widget, p);
    // Runs after configure and after the create function has set its default anchor, so an
    // "anchor" in the file wins over both.
    p.applyNodeProperties(*widget);
    // The default is the widget's present state, so a type that starts out touchable stays so
    // unless the file says otherwise. The two flags below default to true whatever the type.
    widget->setTouchEnabled(p.getBool("touchEnabled", widget->isTouchEnabled()));
    widget->setEnabled(p.getBool("enabled", true));
    widget->setBright(p.getBool("bright", true));
    const nlohmann::json& children = p.getArray("children");
    // The root is level 1, so a widget at level 64 is still built but its children are not. The
    // cut returns the widget rather than null, which would refuse the file. The children left out
    // are not looked at, so an unknown type among them goes unnoticed.
    if (level >= kMaxNesting && !children.empty()) {
        log("%s: widget \"%s\" is nested %d levels deep; its children are left out", source.c_str(),
            widget->getName().c_str(), level);
        return widget;
    }
    for (const auto& childObject : children) {
        Widget* child = buildWidget(childObject, source, level + 1);
        if (child == nullptr) {
            // Half a layout would leave screens to find holes by name; refuse the whole file.
            return nullptr;
        }
        addChildWidget(*widget, child);
    }
    return widget;
}

}  // namespace ng
