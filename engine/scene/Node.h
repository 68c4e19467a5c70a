#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionTarget.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventTarget.h"

namespace ng {

class Action;
class CachedDrawing;
class Renderer;
class Scene;

// A node of the scene graph. Positions are design points in the parent's space; rotation is in
// degrees, positive turning clockwise on screen; opacity 0-255. Opacity and colour cascade to
// children. Children are drawn in (local z-order, insertion) order: negative z behind the
// node's own drawing, the others in front. Actions and scene-graph listeners reach a node
// through the interfaces it implements for them.
class Node : public Ref, public ActionTarget, public EventTarget {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- Geometry ---
    void setPosition(Vec2 position) override;
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const override { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Moves by `delta` (the relative verb of setPosition).
    void move(Vec2 delta) { setPosition(position_ + delta); }

    // (0, 0) is the bottom-left corner of the content, (1, 1) the top right. Default (0, 0).
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float sx, float sy) override;
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const override { return scaleX_; }
    float getScaleY() const override { return scaleY_; }
    void setRotation(float degrees) override;
    float getRotation() const override { return rotation_; }

    // --- Appearance ---
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    void setOpacity(std::uint8_t opacity) override { opacity_ = opacity; }
    std::uint8_t getOpacity() const override { return opacity_; }
    void setColor(Color3B color) override { color_ = color; }
    Color3B getColor() const override { return color_; }

    // --- Identity ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const override { return name_; }

    // --- Children ---
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Removal with clean-up cancels the node's actions, timers and listeners, and its
    // children's.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Children in drawing order.
    const std::vector<Node*>& sortedChildren();

    // --- Scene membership ---
    bool isRunning() const override { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and all its children.
    virtual void cleanup();
    Scene* getScene() const;

    // --- Actions (started paused while the node is outside the running scene) ---
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Scheduling ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pause();
    void resume();

    // --- Spaces ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle through the node's own transform, in the parent's space.
    Rect getBoundingBox() const;

    // --- Drawing ---
    // Draws this node and its children; `parentToWorld` maps the parent's space to design
    // points, and opacity and colour are what the parent passes down.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor);
    // Scene-graph order used for touch priority: the order in which `visit` would draw.
    void collectDrawOrder(std::vector<const Node*>& out);
    // Draws this node and its children through one picture of them, made at the first
    // drawing (see CachedDrawing), instead of piece by piece: for parts of a scene that stand
    // still. The node's own opacity and colour still apply to the picture; changes to the
    // children show only after `refreshCachedDrawing`. Default false.
    void setCachedDrawing(bool cached);
    bool isCachedDrawing() const { return cachedDrawing_ != nullptr; }
    void refreshCachedDrawing();

    // One block for every weak handle to this node, whichever interface it is held by.
    WeakControl* weakControl() override { return Ref::weakControl(); }

    Node();

protected:
    // Draws the node's own content; `toWorld` maps its content space to design points.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                      Color3B color);

private:
    friend class CachedDrawing;

    // `visit` without the picture: the node's own drawing and its children's.
    void drawWithChildren(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                          Color3B color);
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZOrder_ = 0;
    unsigned arrivalOrder_ = 0;
    unsigned nextArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenSorted_ = true;
    bool running_ = false;
    std::unique_ptr<CachedDrawing> cachedDrawing_;
};

}  // namespace ng
