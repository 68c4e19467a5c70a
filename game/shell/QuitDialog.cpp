/*
 * Builds the quit prompt from its layout file and wires its two buttons, one to the host's exit
 * and the other to the dialog's own removal. The layout has to load first, since the buttons are
 * looked up inside it.
 */
#include "game/shell/QuitDialog.h"

#include "engine/base/Create.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/HostCalls.h"
#include "game/foundation/ScreenLayout.h"

namespace nestguard {

QuitDialog* QuitDialog::create() {
    return ng::createInitialized<QuitDialog>();
}

bool QuitDialog::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    panel = ScreenLayout::load(this, "QuitDialog.json");
    if (panel == nullptr) {
        ng::log("QuitDialog: \"QuitDialog.json\" could not be read");
        return false;
    }
    setName(kName);
    // A button missing from the layout is skipped and the dialog still opens. The handlers capture
    // a bare this, so they must not run after the dialog is gone.
    if (ng::Widget* ok = ng::Helper::seekWidgetByName(panel, "ok")) {
        ok->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType t) { okCallback(sender, t); });
    }
    if (ng::Widget* close = ng::Helper::seekWidgetByName(panel, "close")) {
        close->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType t) { closeCallback(sender, t); });
    }
    // Emitted last, so a dialog whose layout failed to load is not reported.
    ng::EventLog::getInstance().emit("dialog", {{"type", "quit"}});
    return true;
}

void QuitDialog::okCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    ButtonFeel::tap(t, [] { HostCalls::getInstance()->exitGame(); });
}

void QuitDialog::closeCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    ButtonFeel::tap(t, [this] { removeFromParent(); });
}

}  // namespace nestguard
