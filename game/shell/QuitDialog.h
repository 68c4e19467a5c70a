#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace ng {
class Ref;
class Widget;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

// The small dialog the home screen shows for the back key (Escape) before the game ends: "ok"
// calls the host's exit, "close" takes the dialog away and the player stays. The root swallows
// touches, so the home screen underneath does not hear them while it is open.
class QuitDialog : public ng::Layer {
public:
    // The dialog's node name on the screen it is added to.
    static constexpr const char* kName = "quitDialog";

    // Null (logged) when the layout cannot be read. The caller adds it to its own screen.
    static QuitDialog* create();
    bool init() override;

    void okCallback(ng::Ref* sender, ng::TouchEventType type);
    void closeCallback(ng::Ref* sender, ng::TouchEventType type);

    ng::Widget* getPanel() const { return panel; }

private:
    ng::Widget* panel = nullptr;
};

}  // namespace nestguard
