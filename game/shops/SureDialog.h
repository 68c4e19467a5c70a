#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "game/foundation/Wallet.h"
#include "game/shops/SureType.h"

namespace ng {
class Ref;
class Widget;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

// The small dialog that asks before diamonds are spent. It knows nothing of what is bought:
// "ok" takes `value` diamonds (and, when gold fell short, the whole gold balance) and runs the
// caller's action; "close" takes nothing. Either button removes the dialog from the screen it
// was added to.
class SureDialog : public ng::Layer {
public:
    using Action = std::function<void()>;

    SureDialog(int value, SureType type, Action action);

    // Null when the layout cannot be read. The caller adds the dialog to its own screen.
    static SureDialog* create(int value, SureType type, Action action);
    // What a screen that sells hands the wallet: the dialog offering diamonds for a gold
    // shortfall.
    static Wallet::ShortfallDialog goldShortfall();
    bool init() override;

    void sureCallback(ng::Ref* sender, ng::TouchEventType type);
    void closeCallback(ng::Ref* sender, ng::TouchEventType type);

    int getValue() const { return value; }
    SureType getType() const { return type; }
    ng::Widget* getPanel() const { return panel; }

private:
    void connectButtons();
    void showAmount();
    void pay();

    ng::Widget* panel = nullptr;
    int value;
    SureType type;
    Action action;
};

}  // namespace nestguard
