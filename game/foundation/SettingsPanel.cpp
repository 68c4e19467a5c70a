/*
 * Shows the player's switches and the language choice as a layer over another screen and applies
 * each change as it is made. `open` allows one panel per host, `create` builds it, and `init`
 * loads the layout, collects the labels and connects the boxes. A switch goes to its
 * PlayerSettings setter and then to the event log. A language goes to GameLanguage first, then the
 * panel relabels itself, and last the opener's callback runs.
 */
#include "game/foundation/SettingsPanel.h"

#include <array>

#include "engine/base/Create.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/GameText.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/ScreenLayout.h"

namespace nestguard {

namespace {

// The panel's labels by the name of the widget they stand in, with the Chinese they are known
// by: a language chosen on the panel relabels it at once, even over a battle, which is not
// rebuilt.
struct PanelLabel {
    const char* holder;
    // The key for each translation. The text in the widget cannot serve, as it may already be in
    // the other language.
    const char* chinese;
};
constexpr std::array<PanelLabel, 6> kPanelLabels{{
    {"title", "设置"},
    {"musicRow", "音乐"},
    {"effectsRow", "音效"},
    {"lessFlashingRow", "减少闪烁"},
    {"fullscreenRow", "全屏"},
    {"languageRow", "语言"},
}};

const char* languageCode(Language language) {
    return language == Language::English ? "en" : "zh";
}

// The holder may be the text itself or a row around it; in a row the search for "label" starts
// from that row, so each row yields its own. Null when neither is found, and `init` then leaves
// that label out.
ng::Text* labelOf(ng::Widget* panel, const char* holder) {
    ng::Widget* found = ng::Helper::seekWidgetByName(panel, holder);
    if (found == nullptr) {
        return nullptr;
    }
    if (auto* text = dynamic_cast<ng::Text*>(found)) {
        return text;
    }
    return dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(found, "label"));
}

void logSetting(const char* name, const nlohmann::ordered_json& value) {
    ng::EventLog::getInstance().emit("setting", {{"name", name}, {"value", value}});
}

}  // namespace

SettingsPanel* SettingsPanel::create(LanguageChosen onLanguageChosen) {
    auto* panel = new SettingsPanel(std::move(onLanguageChosen));
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    // The caller gets a panel it does not own and must add it to a parent to keep it, as `open`
    // does.
    panel->autorelease();
    return panel;
}

SettingsPanel* SettingsPanel::open(ng::Node* host, int zOrder, LanguageChosen onLanguageChosen) {
    // The panel is found by the name that `init` gives it, so a second tap cannot stack another
    // one. Null therefore means either that one is already open or that the new one failed to
    // build, and the callback is dropped in both cases.
    if (host->getChildByName(kName) != nullptr) {
        return nullptr;
    }
    SettingsPanel* panel = create(std::move(onLanguageChosen));
    if (panel != nullptr) {
        host->addChild(panel, zOrder);
    }
    return panel;
}

bool SettingsPanel::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    // `load` already adds the root to this layer, so the pointer kept here is only for looking up
    // widgets.
    panel = ScreenLayout::load(this, "SettingsPanel.json");
    if (panel == nullptr) {
        ng::log("SettingsPanel: \"SettingsPanel.json\" could not be read");
        return false;
    }
    setName(kName);
    for (const PanelLabel& label : kPanelLabels) {
        if (ng::Text* text = labelOf(panel, label.holder)) {
            labels.push_back({text, label.chinese});
        }
    }
    connectSwitch("music", PlayerSettings::isMusicOn(), &PlayerSettings::setMusicOn);
    connectSwitch("effects", PlayerSettings::isEffectsOn(), &PlayerSettings::setEffectsOn);
    connectSwitch("lessFlashing", PlayerSettings::isLessFlashing(),
                  &PlayerSettings::setLessFlashing);
#ifdef __EMSCRIPTEN__
    // The page's canvas is sized by the page; the browser has its own fullscreen.
    if (ng::Widget* row = ng::Helper::seekWidgetByName(panel, "fullscreenRow")) {
        row->setVisible(false);
        row->setEnabled(false);
    }
#else
    connectSwitch("fullscreen", PlayerSettings::isFullscreen(), &PlayerSettings::setFullscreen);
#endif
    connectLanguage("chinese", Language::Chinese);
    connectLanguage("english", Language::English);
    if (ng::Widget* button = ng::Helper::seekWidgetByName(panel, "settingsClose")) {
        button->addTouchEventListener([this](ng::Ref*, ng::TouchEventType type) {
            ButtonFeel::tap(type, [this] { close(); });
        });
    }
    listenForBackKey();
    showLanguage();
    return true;
}

void SettingsPanel::connectSwitch(const char* name, bool on, void (*store)(bool)) {
    auto* box = dynamic_cast<ng::CheckBox*>(ng::Helper::seekWidgetByName(panel, name));
    if (box == nullptr) {
        ng::log("SettingsPanel: the layout has no switch \"%s\"", name);
        return;
    }
    // The box is set before the listener is attached, so showing the stored state cannot write it
    // back or log it as a change.
    box->setSelected(on);
    // `name` is kept as a bare pointer for as long as the box lives, so callers must pass a string
    // that lasts, such as a literal.
    box->addEventListener([name, store](ng::Ref*, ng::CheckBoxEventType type) {
        bool selected = type == ng::CheckBoxEventType::Selected;
        store(selected);
        logSetting(name, selected);
        // After the switch, so that effects switched on click and switched off do not.
        ButtonFeel::playClick();
    });
}

void SettingsPanel::connectLanguage(const char* name, Language language) {
    auto* box = dynamic_cast<ng::CheckBox*>(ng::Helper::seekWidgetByName(panel, name));
    if (box == nullptr) {
        ng::log("SettingsPanel: the layout has no language box \"%s\"", name);
        return;
    }
    // The event's type is ignored because a tap on the ticked box would untick it;
    // `chooseLanguage` works from the language and `showLanguage` sets both ticks again.
    box->addEventListener(
        [this, language](ng::Ref*, ng::CheckBoxEventType) { chooseLanguage(language); });
}

void SettingsPanel::chooseLanguage(Language language) {
    ButtonFeel::playClick();
    if (language == GameLanguage::current()) {
        // A tap on the language shown leaves it chosen.
        showLanguage();
        return;
    }
    // Must come before `showLanguage`, which reads the current language back to set the ticks and
    // the words.
    GameLanguage::choose(language);
    logSetting("language", languageCode(language));
    showLanguage();
    // Called last, when the choice is made and the panel already shows it, so the opener can
    // rebuild its own words in the new language.
    if (onLanguageChosen) {
        onLanguageChosen();
    }
}

// The boxes act as one choice: the language shown is the one ticked.
void SettingsPanel::showLanguage() {
    Language shown = GameLanguage::current();
    for (auto [name, language] :
         {std::pair{"chinese", Language::Chinese}, std::pair{"english", Language::English}}) {
        // Each box is looked up again and skipped when the layout lacks it, so a missing box does
        // not stop the labels from changing.
        if (auto* box = dynamic_cast<ng::CheckBox*>(ng::Helper::seekWidgetByName(panel, name))) {
            box->setSelected(language == shown);
        }
    }
    for (const Label& label : labels) {
        label.text->setString(GameText::shown(label.chinese));
    }
}

void SettingsPanel::listenForBackKey() {
    auto* keys = ng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ng::KeyCode key, ng::Event* event) {
        if (key != ng::KeyCode::Back) {
            return;
        }
        // Only the panel closes: the screen underneath does not hear this press.
        event->stopPropagation();
        close();
    };
    // The handler holds `this`, so the listener is tied to this layer instead of being given a
    // fixed priority of its own.
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                              this);
}

void SettingsPanel::close() {
    // This may drop the last hold on the panel and destroy it, so the handlers here call `close`
    // as their final step and touch no member after it.
    removeFromParent();
}

}  // namespace nestguard
