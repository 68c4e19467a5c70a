/*
 * Turns dispatcher touches into widget events, and clones and searches widget trees. The
 * listener's callbacks lead to the onTouch methods, which offer each event to the widget and its
 * ancestors before the widget's own handler, so an ancestor can cancel the press first. A handler
 * may drop the widget, so those methods hold a reference to it while they run. Fixed and natural
 * sizes both end in onSizeChanged, where subclasses lay out their content.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneContext.h"

namespace ng {

namespace {

EventDispatcher& dispatcher() {
    return SceneContext::current().getEventDispatcher();
}

// Half brightness: clearly dimmed, still readable.
constexpr Color3B kDimmed{128, 128, 128};

}  // namespace

Widget* Widget::create() {
    return createInitialized<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's callbacks capture this pointer, so they must be cut before the object goes.
    unregisterListener();
}

bool Widget::init() {
    return Node::init();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
        // The callbacks are cleared by now, so no later end of a held touch would take the
        // highlight away.
        highlighted_ = false;
    }
}

void Widget::setEnabled(bool enabled) {
    // The listener stays registered, and the flag is read when a touch begins and ends: disabling
    // a widget in the middle of a press makes the lift report Canceled.
    enabled_ = enabled;
    if (!enabled) {
        highlighted_ = false;
    }
}

void Widget::setContentSize(Size size) {
    // Set before onSizeChanged runs, because overrides such as the one in Text ask hasCustomSize()
    // there.
    customSize_ = true;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::adaptContentSize(Size natural) {
    if (!customSize_) {
        Node::setContentSize(natural);
    }
    // Called even when the fixed size wins, since a new picture or text still has to be laid out
    // inside the old size.
    onSizeChanged();
}

void Widget::addTouchEventListener(TouchCallback callback) {
    touchCallback_ = std::move(callback);
}

bool Widget::areAncestorsVisible() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    if (!areAncestorsVisible()) {
        return false;
    }
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

Color3B Widget::pictureColor(Color3B color) const {
    return bright_ ? color : color.modulate(kDimmed);
}

// --- Touches ---

void Widget::registerListener() {
    // Both setTouchEnabled and onEnter come here, and a listener that is still registered must not
    // be added twice.
    if (listener_ != nullptr && listener_->isRegistered()) {
        return;
    }
    // A listener that the dispatcher dropped keeps its callbacks and is only registered again.
    if (listener_ == nullptr) {
        listener_ = EventListenerTouchOneByOne::create();
        // The widget's own reference, given back by the release in unregisterListener.
        listener_->retain();
        // A claimed touch does not go on to listeners behind this one, so enclosing widgets hear
        // of it through propagateToSelfAndAncestors.
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    }
    dispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (listener_ == nullptr) {
        return;
    }
    if (listener_->isRegistered()) {
        dispatcher().removeEventListener(listener_);
    }
    // The dispatcher may still hold the listener until a delivery ends; it must not call back
    // into a widget that is gone.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    listener_->release();
    listener_ = nullptr;
}

void Widget::onEnter() {
    Node::onEnter();
    // Removal with clean-up drops the listener; a widget added again must answer again.
    if (touchEnabled_) {
        registerListener();
    }
}

bool Widget::onTouchBegan(Touch* touch) {
    touchBegan_ = touch->getLocation();
    // Returning false leaves the touch to other listeners, and this widget gets no moves or end
    // for it.
    if (!enabled_ || !touchEnabled_ || !hitTest(touchBegan_)) {
        return false;
    }
    RefPtr<Widget> self(this);
    // A lost press lasts for one touch only, so the next one starts afresh.
    pressLost_ = false;
    highlighted_ = true;
    propagateToSelfAndAncestors(TouchEventType::Began, touch);
    notify(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> self(this);
    touchMoved_ = touch->getLocation();
    propagateToSelfAndAncestors(TouchEventType::Moved, touch);
    // Checked after the ancestors had their turn, so a takeover during this very move counts. From
    // then on the highlight stays off even with the finger inside, though Moved is still reported.
    if (!pressLost_) {
        highlighted_ = hitTest(touchMoved_);
    }
    notify(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> self(this);
    touchEnded_ = touch->getLocation();
    propagateToSelfAndAncestors(TouchEventType::Ended, touch);
    // A button dragged along by a scroll view may still be under the finger at the lift;
    // pressLost_ then makes it report Canceled and skips onTapped.
    bool inside = !pressLost_ && enabled_ && hitTest(touchEnded_);
    highlighted_ = false;
    if (inside) {
        notify(TouchEventType::Ended);
        onTapped();
    } else {
        notify(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> self(this);
    touchEnded_ = touch->getLocation();
    propagateToSelfAndAncestors(TouchEventType::Canceled, touch);
    highlighted_ = false;
    notify(TouchEventType::Canceled);
}

void Widget::cancelPress() {
    // Only marks the press; the Canceled report waits until the touch ends.
    pressLost_ = true;
    highlighted_ = false;
}

void Widget::notify(TouchEventType type) {
    if (touchCallback_) {
        // A handler may replace itself (or remove the widget) while it runs.
        TouchCallback callback = touchCallback_;
        callback(this, type);
    }
}

void Widget::propagateToSelfAndAncestors(TouchEventType type, Touch* touch) {
    // For a button in a scroll view this visits the button, the inner container and then the view.
    // Plain nodes on the way are passed over without ending the walk.
    for (Node* node = this; node != nullptr; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            widget->interceptTouchEvent(type, this, touch);
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

// --- Copies and lookups ---

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget&) {}

void Widget::addClonedChild(Widget* child) {
    addChild(child);
}

// Leaves out the touch handler, the press state and the size; clone() carries a fixed size over
// separately.
void Widget::copyBaseProperties(const Widget& source) {
    setName(source.getName());
    setTag(source.getTag());
    setAnchorPoint(source.getAnchorPoint());
    setPosition(source.getPosition());
    setScale(source.getScaleX(), source.getScaleY());
    setRotation(source.getRotation());
    setVisible(source.isVisible());
    setOpacity(source.getOpacity());
    setColor(source.getColor());
    setLocalZOrder(source.getLocalZOrder());
    // Goes through the setter so that the copy registers a listener of its own, or drops the one
    // its init registered if the source has touch off.
    setTouchEnabled(source.touchEnabled_);
    enabled_ = source.enabled_;
    bright_ = source.bright_;
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->copyBaseProperties(*this);
    // A natural size is not copied as fixed, so the copy keeps following its content. A fixed one
    // must be in place before copySpecialProperties lays that content out.
    if (customSize_) {
        copy->setContentSize(getContentSize());
    }
    copy->copySpecialProperties(*this);
    for (Node* child : childrenToClone()) {
        // A plain node is skipped with everything below it, including widgets. A child whose clone
        // fails is left out and the rest are still copied.
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* childCopy = widget->clone()) {
                copy->addClonedChild(childCopy);
            }
        }
    }
    return copy;
}

Widget* Widget::findByName(const Node& node, const std::string& name) {
    // Each child is tested before its own subtree, and that subtree before the next sibling: with
    // children A and B, a match inside A wins over B itself. The starting node is not tested, and
    // plain nodes are searched through.
    for (Node* child : node.getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget != nullptr && widget->getName() == name) {
            return widget;
        }
        if (Widget* found = findByName(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

Widget* Widget::getChildByName(const std::string& name) const {
    return findByName(*this, name);
}

}  // namespace ng
