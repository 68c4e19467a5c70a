/*
 * Asks for a diamond payment and, once it succeeds, runs the action it was given. create() loads
 * the layout, wires the buttons and writes the amount. A tap on "ok" goes through pay() and then
 * removes the dialog, whether or not the payment went through. The dialog must sit on a screen by
 * then, because pay() hands its parent to the wallet.
 */
#include "game/shops/SureDialog.h"

#include <cstdio>
#include <utility>

#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/Wallet.h"

namespace nestguard {

namespace {

// One panel per mode; every other panel of the layout stays hidden.
constexpr const char* kModePanels[] = {"GoldNotEnough", "SureDiamond"};

const char* modePanel(SureType type) {
    return type == SureType::GoldNotEnough ? "GoldNotEnough" : "SureDiamond";
}

}  // namespace

SureDialog::SureDialog(int value, SureType type, Action action)
    : value(value), type(type), action(std::move(action)) {}

SureDialog* SureDialog::create(int value, SureType type, Action action) {
    auto* dialog = new SureDialog(value, type, std::move(action));
    if (!dialog->init()) {
        // Deleted directly because autorelease() has not been called yet; after that call the pool
        // holds the reference and the caller must add the dialog to a parent to keep it.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SureDialog::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    panel = ScreenLayout::load(this, "SureDialog_1.json");
    if (panel == nullptr) {
        return false;
    }
    connectButtons();
    showAmount();
    return true;
}

void SureDialog::connectButtons() {
    if (ng::Widget* ok = ng::Helper::seekWidgetByName(panel, "ok")) {
        ok->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType t) { sureCallback(sender, t); });
    }
    if (ng::Widget* close = ng::Helper::seekWidgetByName(panel, "close")) {
        close->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType t) { closeCallback(sender, t); });
    }
}

void SureDialog::showAmount() {
    // Room for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char amount[16];
    std::snprintf(amount, sizeof amount, "%d", value);
    const char* shown = modePanel(type);
    for (const char* name : kModePanels) {
        if (ng::Widget* mode = ng::Helper::seekWidgetByName(panel, name)) {
            mode->setVisible(name == shown);
        }
    }
    // "value" is sought within this mode's panel, so a label of the same name in another panel
    // isn't picked up.
    ng::Widget* mode = ng::Helper::seekWidgetByName(panel, shown);
    auto* text = mode == nullptr
                     ? nullptr
                     : dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(mode, "value"));
    if (text != nullptr) {
        text->setString(amount);
    }
}

void SureDialog::sureCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    ButtonFeel::tap(t, [this] {
        // Paying comes first because it needs getParent() and `action`; removal clears the parent
        // and may release the dialog.
        pay();
        removeFromParent();
    });
}

void SureDialog::closeCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    ButtonFeel::tap(t, [this] { removeFromParent(); });
}

Wallet::ShortfallDialog SureDialog::goldShortfall() {
    // `onCovered` becomes the dialog's action, so the interrupted purchase resumes only after
    // pay() has taken the diamonds.
    return [](int diamonds, Action onCovered) -> ng::Node* {
        return create(diamonds, SureType::GoldNotEnough, std::move(onCovered));
    };
}

// The action runs only once the diamonds are taken; a short diamond balance leaves every
// balance as it was.
void SureDialog::pay() {
    // Lives until pay() returns, so the diamond charge, the gold reset and the action all run
    // within one batch.
    ng::SettingsStore::Batch purchase;
    Wallet* resources = Wallet::getInstance();
    if (!resources->costDiamond(getParent(), value)) {
        return;
    }
    if (type == SureType::GoldNotEnough) {
        // With 300 gold against a price of 500, the diamonds stand for the missing 200 and the 300
        // go here. The balance is already 0 when the action runs.
        PlayerProfile::getInstance()->setUserGold(0);
    }
    // Calling an empty std::function would throw, so a dialog without an action just takes the
    // payment.
    if (action) {
        action();
    }
}

}  // namespace nestguard
