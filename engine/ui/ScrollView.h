#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

namespace ng {

// A panel whose children sit on an inner container that the finger drags along the allowed
// directions. The container is at least as large as the view and always covers it: it is
// kept between its top-left and bottom-right positions, with no inertia or bounce. A drag
// that begins on a widget inside the view takes the touch over once it has moved
// kDragThreshold points: that widget then reports Canceled. Children are not clipped.
// Anchor (0, 0); touch enabled from the start.
class ScrollView : public Layout {
public:
    enum class Direction { Vertical, Horizontal, Both };
    // Points a finger must travel before a press turns into a drag.
    static constexpr float kDragThreshold = 10;

    static ScrollView* create();
    bool init() override;

    // Default Vertical.
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The container starts with its top-left corner at the view's top-left corner.
    Layout* getInnerContainer() const { return inner_.get(); }
    // Raised to the view's size where smaller; puts the container back at the top left.
    void setInnerContainerSize(Size size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    // Moves the container, kept inside its allowed range.
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    bool isDragging() const { return dragging_; }

    // Children live on the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren();

    ScrollView() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& source) override;
    void addClonedChild(Widget* child) override;
    const std::vector<Node*>& childrenToClone() const override { return getChildren(); }
    void onSizeChanged() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    // The container's lowest x and y: with the view's size W x H and the container's w x h,
    // x lies in [W - w, 0] and y in [H - h, 0].
    Vec2 minInnerPosition() const;
    Vec2 allowedMovement(Vec2 delta) const;
    void dragBy(Vec2 delta);

    // Held as well as parented, so that a plain-node removal of all children cannot free it.
    RefPtr<Layout> inner_;
    Direction direction_ = Direction::Vertical;
    bool dragging_ = false;
};

}  // namespace ng
