#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Layer.h"

namespace ng {
class CheckBox;
class Node;
class Text;
class Widget;
}  // namespace ng

namespace nestguard {

enum class Language;

// The player's settings, opened over the screen that offers them (the home screen, the pause
// dialog): switches for the music, the sound effects, less flashing and, on the desktop,
// fullscreen, and a box for each language. Each change is kept in the profile at once and
// logged as a `setting` event. It closes with its own button and with the back key, which it
// keeps from the screen underneath; its root swallows touches, so that screen hears none.
class SettingsPanel : public ng::Layer {
public:
    // The panel's node name on the screen it is added to.
    static constexpr const char* kName = "settingsPanel";

    // Runs after the player chose another language, the panel having redrawn its own texts;
    // the opener redraws what it shows.
    using LanguageChosen = std::function<void()>;

    // Null (logged) when the layout cannot be read.
    static SettingsPanel* create(LanguageChosen onLanguageChosen = nullptr);
    // Adds a panel over `host` at `zOrder`, unless one is open there already; the panel, or
    // null when none could be built.
    static SettingsPanel* open(ng::Node* host, int zOrder,
                               LanguageChosen onLanguageChosen = nullptr);

    explicit SettingsPanel(LanguageChosen onLanguageChosen)
        : onLanguageChosen(std::move(onLanguageChosen)) {}
    bool init() override;

    ng::Widget* getPanel() const { return panel; }

private:
    void connectSwitch(const char* name, bool on, void (*store)(bool));
    void connectLanguage(const char* name, Language language);
    void listenForBackKey();
    void showLanguage();
    void chooseLanguage(Language language);
    void close();

    LanguageChosen onLanguageChosen;
    ng::Widget* panel = nullptr;
    // Each label with the Chinese it is known by.
    struct Label {
        ng::Text* text;
        const char* chinese;
    };
    std::vector<Label> labels;
};

}  // namespace nestguard
