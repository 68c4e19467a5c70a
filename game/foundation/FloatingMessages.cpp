/*
 * Builds a text label, places it over a host node and lets an action sequence raise, fade and
 * remove it. showMessage() turns a GBK format into the player's language and goes on through
 * showLabel(). floatingMessageSize() measures with the same label builder, so that its wrapping
 * matches what is shown. No message is remembered here.
 */
#include "game/foundation/FloatingMessages.h"

#include <string>

#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/EventLog.h"
#include "engine/base/ServiceSlot.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/GameText.h"

namespace nestguard {

FloatingMessages* FloatingMessages::getInstance() {
    return &ng::ServiceSlot<FloatingMessages>::current();
}

void FloatingMessages::showMessage(ng::Node* host, const char* gbkFormat, int number) {
    std::string text = GameText::shownGbk(gbkFormat, "", number);
    showLabel(host, text, ng::Color3B::kRed, kShortageFontSize, {0, 0});
}

// A long message wraps rather than running across the screen.
ng::Label* FloatingMessages::floatingLabel(const std::string& text, int fontSize) {
    using namespace ng;
    // Made without a size first, so that its natural width can be measured; only a label wider
    // than the limit gets a fixed width.
    Label* label =
        Label::createWithSystemFont(text, kGameFont, static_cast<float>(fontSize), Size{0, 0},
                                    TextHAlignment::Center, TextVAlignment::Top);
    if (label->getContentSize().width > kFloatingMessageWidth) {
        label->setDimensions({kFloatingMessageWidth, 0});
    }
    return label;
}

ng::Size FloatingMessages::floatingMessageSize(const std::string& text, int fontSize) {
    return floatingLabel(text, fontSize)->getContentSize();
}

// `host` must not be null, as the label is added to it unchecked.
void FloatingMessages::showLabel(ng::Node* host, const std::string& text, ng::Color3B color,
                                 int fontSize, ng::Vec2 offset) {
    using namespace ng;
    Label* label = floatingLabel(text, fontSize);
    label->setColor(color);
    // A floating message goes over whatever the screen shows, red chests and purple awnings
    // included: the dark rim keeps any of its colours readable.
    label->enableOutline(kFloatingOutline, kFloatingOutlineWidth);
    Size visible = Director::getInstance()->getVisibleSize();
    label->setPosition(Vec2{visible.width / 2, visible.height / 2} + offset);
    host->addChild(label, 100000);
    // The second scaling, by 1.0, only holds the size, so that the pop lasts 0.1 + 0.9 = 1 s like
    // the rise beside it. With the 1.5 s fade that makes 2.5 s.
    auto* pop = Sequence::create({ScaleBy::create(0.1f, 1.5f), ScaleBy::create(0.9f, 1.0f)});
    auto* rise = Spawn::create({MoveBy::create(1.0f, Vec2{0, 100}), pop});
    auto* fade = Spawn::create({MoveBy::create(0.5f, Vec2{0, 100}), FadeOut::create(1.5f)});
    label->runAction(Sequence::create({rise, fade, RemoveSelf::create()}));
    EventLog::getInstance().emit("label", {{"text", text}});
}

}  // namespace nestguard
