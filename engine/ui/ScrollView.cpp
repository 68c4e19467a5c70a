/*
 * Slides an inner container behind a fixed view and clamps it so that it covers the view. A touch
 * claimed by the view or a widget inside it arrives in interceptTouchEvent, is reduced to the
 * allowed axes and reaches setInnerContainerPosition, the clamp that the jumps and cloning also go
 * through. Child calls are forwarded to the container, so callers do not see it in the child list.
 * Most methods dereference the container unchecked and need a successful init first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/input/Touch.h"

namespace ng {

ScrollView* ScrollView::create() {
    return createInitialized<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    inner_ = Layout::create();
    if (inner_ == nullptr) {
        return false;
    }
    // The qualified call parents the container to the view itself; this class's own addChild would
    // try to add the container to itself.
    Node::addChild(inner_.get());
    setTouchEnabled(true);
    return true;
}

// --- Container geometry ---

Vec2 ScrollView::minInnerPosition() const {
    const Size& view = Node::getContentSize();
    const Size& inner = inner_->getContentSize();
    // A view 200 high with a container 500 high gives y = -300, where both top edges meet at 200;
    // y = 0 lines up the bottom edges instead.
    return {view.width - inner.width, view.height - inner.height};
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size& view = Node::getContentSize();
    // Raising each side to the view's keeps the lower bounds at or below 0, which std::clamp in
    // setInnerContainerPosition requires of its limits.
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // Must follow the resize, because the top position is computed from the container's new
    // height.
    inner_->setPosition({0, minInnerPosition().y});
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    Vec2 low = minInnerPosition();
    // With a lower bound of -300, a requested y of -350 becomes -300 and a y of 40 becomes 0, so a
    // drag past an edge simply stops there.
    inner_->setPosition({std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)});
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({inner_->getPositionX(), minInnerPosition().y});
}
void ScrollView::jumpToBottom() {
    setInnerContainerPosition({inner_->getPositionX(), 0});
}
void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0, inner_->getPositionY()});
}
void ScrollView::jumpToRight() {
    setInnerContainerPosition({minInnerPosition().x, inner_->getPositionY()});
}

void ScrollView::onSizeChanged() {
    // Covers a size change that comes before init has made the container. Otherwise the current
    // container size is measured against the new view: a container 500 high grows to 600 with a
    // view of 600, stays 600 when the view shrinks again, and returns to the top left each time.
    if (inner_ != nullptr) {
        setInnerContainerSize(inner_->getContentSize());
    }
}

// --- Dragging ---

Vec2 ScrollView::allowedMovement(Vec2 delta) const {
    // The blocked axis is zeroed before the threshold test too: in a vertical view a travel of
    // (30, 4) counts as 4 points and starts no drag.
    switch (direction_) {
        case Direction::Vertical:
            return {0, delta.y};
        case Direction::Horizontal:
            return {delta.x, 0};
        case Direction::Both:
            break;
    }
    return delta;
}

void ScrollView::dragBy(Vec2 delta) {
    setInnerContainerPosition(inner_->getPosition() + delta);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            dragging_ = false;
            break;
        case TouchEventType::Moved: {
            // In the view's own space, so a scaled view follows the finger exactly.
            Vec2 travelled = allowedMovement(convertToNodeSpace(touch->getLocation()) -
                                             convertToNodeSpace(touch->getStartLocation()));
            // After the takeover only the step since the previous event is added. A finger at 0,
            // 6, 12 and 15 points moves the content by nothing, then 12, then 3.
            if (dragging_) {
                dragBy(allowedMovement(convertToNodeSpace(touch->getLocation()) -
                                       convertToNodeSpace(touch->getPreviousLocation())));
            } else if (travelled.length() >= kDragThreshold) {
                // The whole way from the start, so the content stays under the finger.
                dragging_ = true;
                dragBy(travelled);
                // When the press began on the view itself there is no other widget to cancel, and
                // the view can still report Ended after a drag.
                if (sender != this) {
                    sender->cancelPress();
                }
            }
            break;
        }
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            // Interception runs before the sender's handler, so isDragging() is already false when
            // that handler hears Ended or Canceled.
            dragging_ = false;
            break;
    }
}

// --- Children on the container ---

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}
Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}
const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_->getChildren();
}
std::size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    inner_->removeChild(child, cleanup);
}
void ScrollView::removeAllChildren() {
    inner_->removeAllChildren();
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget& source) {
    Layout::copySpecialProperties(source);
    // The reference cast throws std::bad_cast for a source of another type; clone() passes the
    // object whose createCloneInstance made this copy.
    const auto& view = dynamic_cast<const ScrollView&>(source);
    direction_ = view.direction_;
    // The view's own size first, so that the container is measured against it.
    Node::setContentSize(view.Node::getContentSize());
    setInnerContainerSize(view.getInnerContainerSize());
    // Has to come last, since setting the container size puts the container back at the top left.
    setInnerContainerPosition(view.getInnerContainerPosition());
}

void ScrollView::addClonedChild(Widget* child) {
    inner_->addChild(child);
}

}  // namespace ng
