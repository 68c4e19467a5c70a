/*
 * Ties a touch listener to a node, so that a touch inside the node's content rectangle runs a
 * callback whose answer decides whether the touch is claimed.
 */
#include "game/battle/HudButton.h"

#include <utility>

#include "engine/base/Rect.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace nestguard {

void HudButton::listen(ng::Node* button, std::function<bool()> pressed) {
    auto* listener = ng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button, pressed = std::move(pressed)](ng::Touch* touch, ng::Event*) {
        ng::Vec2 local = button->convertToNodeSpace(touch->getLocation());
        ng::Size size = button->getContentSize();
        // The touch is already in the button's own space, hence a rectangle starting at 0, 0; `&&`
        // keeps `pressed` from running for a touch outside it.
        return ng::Rect(0, 0, size.width, size.height).containsPoint(local) && pressed();
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, button);
}

}  // namespace nestguard
