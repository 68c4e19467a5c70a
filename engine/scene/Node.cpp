/*
 * Keeps a tree in which a parent holds one reference on each child, and walks that tree for
 * placement, lifecycle and drawing. Adding a child under a running parent enters it at once;
 * removing it runs the exit callbacks, then the optional clean-up, then drops the reference.
 * Actions, timers and listeners live in the current SceneContext's services, registered under the
 * node: entering resumes them, exiting pauses them, clean-up and destruction remove them.
 * Transforms are computed on request, not stored, and children are sorted only when an order is
 * asked for.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Color4B.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/CachedDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"
#include "engine/sched/Scheduler.h"

namespace ng {

namespace {

// Looked up on each call rather than kept, so a node uses whichever context is current at that
// moment.
ActionManager& actions() {
    return SceneContext::current().getActionManager();
}
Scheduler& scheduler() {
    return SceneContext::current().getScheduler();
}
EventDispatcher& dispatcher() {
    return SceneContext::current().getEventDispatcher();
}

// The children as they are now, each held alive, for walks during which a callback may add
// or remove children.
std::vector<RefPtr<Node>> heldCopy(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

Node* Node::create() {
    return createInitialized<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node that dies without clean-up (released while still scheduled) must leave nothing
    // behind that would call it back.
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher().removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // A child may outlive this node if someone else holds it, so its back pointer is cleared
        // first; the release comes last because it may destroy the child.
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setPosition(Vec2 position) {
    position_ = position;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}
// Goes through the virtual two-argument overload, so a subclass that overrides that one also sees
// uniform scaling; setScaleX and setScaleY write their fields directly.
void Node::setScale(float scale) {
    setScale(scale, scale);
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// --- Children ---

void Node::addChild(Node* child) {
    addChild(child, child->getLocalZOrder());
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (child == nullptr || child->parent_ != nullptr) {
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    // A child that joins a running parent has missed the parent's own enter calls, so it gets both
    // here, back to back.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child != nullptr) {
        // Set before the add because onEnter may run inside it and look at the tag. The tag stays
        // changed even if the add is then refused.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child != nullptr) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // Numbers only grow within one parent, so they settle the order of children with equal z after
    // any sort.
    child->arrivalOrder_ = nextArrival_++;
    children_.push_back(child);
    childrenSorted_ = false;
}

// Returns the first match in the vector's current order: insertion order until a sort rearranges
// it. Direct children only.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    // Taken out of the list before any callback runs, so an exit callback that removes the same
    // child again finds nothing and the reference is released just once.
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without clean-up the actions, timers and listeners stay registered, paused by onExit, and
    // resume when the node enters a scene again.
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Must stay last: this can be the final reference, after which the child no longer exists.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> removed;
    // The list is emptied up front, so callbacks see no children, and any they add go into the
    // fresh list and survive this call. The references stay with `removed` until detachChild
    // releases each one.
    removed.swap(children_);
    for (Node* child : removed) {
        detachChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z, even when the z-order
    // itself is unchanged.
    child->arrivalOrder_ = nextArrival_++;
    childrenSorted_ = false;
}

void Node::setLocalZOrder(int z) {
    if (parent_ != nullptr) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Sorts the child list itself, in place, and returns a reference to it, so later adds and removals
// show through. With z 1, 0, 0 in order of arrival, the result is the second child, the third,
// then the first.
const std::vector<Node*>& Node::sortedChildren() {
    if (!childrenSorted_) {
        std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
            if (a->localZOrder_ != b->localZOrder_) {
                return a->localZOrder_ < b->localZOrder_;
            }
            return a->arrivalOrder_ < b->arrivalOrder_;
        });
        childrenSorted_ = true;
    }
    return children_;
}

// --- Scene membership ---

void Node::onEnter() {
    // Set before the walk so that a child added by a callback is entered by addChild itself; the
    // running_ test below then keeps a child from being entered twice.
    running_ = true;
    for (const auto& child : heldCopy(children_)) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    // Children enter first; only then do this node's own actions, timers and listeners start
    // again.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    for (const auto& child : heldCopy(children_)) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const auto& child : heldCopy(children_)) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so a child added by an exit callback is not entered into a scene
    // being left.
    running_ = false;
    for (const auto& child : heldCopy(children_)) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Covers the whole subtree but detaches nothing: children keep their parent and running state is
// untouched.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher().removeEventListenersForTarget(this);
    for (const auto& child : heldCopy(children_)) {
        child->cleanup();
    }
}

// Climbs to the root; the cast gives null when the root is not a Scene, as in a detached subtree.
// A scene returns itself.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Affects this node only. Children are paused by their own onExit, not from here.
void Node::pause() {
    actions().pauseTarget(this);
    scheduler().pauseTarget(this);
    dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    actions().resumeTarget(this);
    scheduler().resumeTarget(this);
    dispatcher().resumeEventListenersForTarget(this);
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    if (action != nullptr) {
        // The last argument asks for a paused start when the node is not running; onEnter resumes
        // it later.
        actions().addAction(action, this, !running_);
    }
    return action;
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ---

void Node::scheduleUpdate() {
    // The lambda keeps a plain pointer to the node, so the destructor's unscheduling is what
    // prevents a call after its death. It calls the virtual update, so subclasses only override
    // that.
    scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// --- Spaces ---

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate * scale * translate(-anchor in points)
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    // The y axis points up, where a positive angle turns anticlockwise, hence the negated degrees.
    // At 90, c is 0 and s is -1, so the x axis (1, 0) maps to (0, -1), a clockwise quarter turn.
    float c = std::cos(radians);
    float s = std::sin(radians);
    Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_,
                      c * scaleY_, position_.x, position_.y};
    // Moves the origin so that the anchor lands exactly on the position. Size 100x50, anchor (0.5,
    // 0.5), scale 2, position (200, 100): the anchor is (50, 25), the shift (100, 50), so tx, ty
    // become (100, 50), and (50, 25) maps to (200, 100).
    Vec2 shift = Vec2{t.a * anchorPoints.x + t.c * anchorPoints.y,
                      t.b * anchorPoints.x + t.d * anchorPoints.y};
    t.tx -= shift.x;
    t.ty -= shift.y;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // The parent goes on the left because its transform applies after the child's. With zero
        // anchors, a node at (5, 0) under a parent at (10, 0) with scale 2 has its origin at 5 * 2
        // + 10 = 20.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme. A 100x50 node
    // turned 90 degrees about a zero anchor at (0, 0) gives x 0 to 50 and y -100 to 0.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({contentSize_.width, contentSize_.height}),
                       t.apply({0, contentSize_.height})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                 std::uint8_t parentOpacity, Color3B parentColor) {
    // Hides the children too, since they are reached only through this call.
    if (!visible_) {
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // Multiplied as int, then divided, so nothing overflows: 128 under 128 gives 16384 / 255 = 64.
    auto opacity = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    Color3B color = color_.modulate(parentColor);
    // When the cached picture reports that it could not draw, control falls through to the
    // ordinary drawing.
    if (cachedDrawing_ != nullptr &&
        cachedDrawing_->draw(*this, renderer, toWorld, Color4B(color, opacity))) {
        return;
    }
    drawWithChildren(renderer, toWorld, opacity, color);
}

void Node::drawWithChildren(Renderer& renderer, const AffineTransform& toWorld,
                            std::uint8_t opacity, Color3B color) {
    const auto& children = sortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(renderer, toWorld, opacity, color);
    }
    draw(renderer, toWorld, opacity, color);
    // Carries on from the index where the first loop stopped, which relies on the sort. With z -1,
    // 0, 2, one child is drawn before the node and two after it.
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, toWorld, opacity, color);
    }
}

// Must keep the same order and visibility test as visit and drawWithChildren. It ignores cached
// drawing, so children shown through a picture are still listed.
void Node::collectDrawOrder(std::vector<const Node*>& out) {
    if (!visible_) {
        return;
    }
    const auto& children = sortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->collectDrawOrder(out);
    }
    out.push_back(this);
    for (; i < children.size(); ++i) {
        children[i]->collectDrawOrder(out);
    }
}

void Node::setCachedDrawing(bool cached) {
    if (!cached) {
        cachedDrawing_.reset();
    } else if (cachedDrawing_ == nullptr) {
        // Turning caching on twice keeps the existing picture; only refreshCachedDrawing empties
        // it.
        cachedDrawing_ = std::make_unique<CachedDrawing>();
    }
}

void Node::refreshCachedDrawing() {
    if (cachedDrawing_ != nullptr) {
        cachedDrawing_->clear();
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t, Color3B) {}

}  // namespace ng
