#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace ng {

class EventListenerTouchOneByOne;
class Touch;

// What a widget reports about a touch it claimed. Began when pressed; Moved while the finger
// moves; Ended when lifted inside the widget; Canceled when lifted outside, taken away by the
// system, or taken over by a scroll view that started dragging.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// The base of every UI widget: a node that can claim touches and report them.
//
// A widget with touch enabled registers one swallowing one-by-one touch listener at its own
// scene-graph priority. It claims a touch that begins inside its content rectangle (tested in
// its own space, so scale and rotation count) while it and all its ancestors are visible and
// it is enabled. Not bright only dims the widget's own pictures: it still claims touches, so
// handlers decide what a dimmed widget does.
class Widget : public Node {
public:
    using TouchEventType = ng::TouchEventType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Default false for plain widgets, panels, pictures, labels and bars; true for buttons,
    // check boxes and scroll views.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget claims no touch; a button shows its disabled picture. Default true.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: the widget's own pictures are drawn dimmed. Default true.
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    // True while a claimed touch is held inside the widget.
    bool isHighlighted() const { return highlighted_; }

    // The handler hears every touch the widget claims; one handler, replaced by the next call;
    // an empty function removes it.
    void addTouchEventListener(TouchCallback callback);

    // True when `worldPoint` (design points) lies in the content rectangle and the widget and
    // all its ancestors are visible.
    virtual bool hitTest(Vec2 worldPoint) const;
    bool areAncestorsVisible() const;

    // Where the claimed touch began, moved to last and ended, in design points.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // A copy of this widget and of its widget children (other nodes added by code are not
    // copied), with every handler unset. The copy is autoreleased and has no parent.
    Widget* clone() const;

    // Fixes the content size: pictures are stretched to it from now on. Until it is called the
    // size follows the widget's picture or text (plain widgets and panels: (0, 0)).
    void setContentSize(Size size) override;
    bool hasCustomSize() const { return customSize_; }

    // The first widget named `name` among the descendants, depth first in child order; null
    // when there is none. Unlike the plain node lookup it searches the whole subtree, so
    // `root->getChildByName("bg")->getChildByName("ScrollView")` works at any depth.
    Widget* getChildByName(const std::string& name) const;

    // A finger claimed by this widget was taken over by an enclosing scroll view: the widget
    // stops looking pressed and will report Canceled instead of Ended.
    void cancelPress();

    void onEnter() override;

    Widget();

protected:
    // Clone support: a fresh object of the widget's own type, and the copy of what the type
    // adds to the base (pictures, text, state). Base properties and children are copied here.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget& source);
    // Widgets whose children live in an inner node (scroll views) clone into that node.
    virtual void addClonedChild(Widget* child);
    virtual const std::vector<Node*>& childrenToClone() const { return getChildren(); }

    // The size the widget's picture or text asks for; taken unless the size was fixed.
    void adaptContentSize(Size natural);
    // Called after the content size changed, to lay the pictures out again.
    virtual void onSizeChanged() {}
    // Called after the touch handler, for widgets that act on a tap themselves (check boxes).
    virtual void onTapped() {}
    // Hears every touch this widget or one of its descendants claimed (`sender`), before the
    // sender's handler, so a scroll view can take over a drag that began on a button inside it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // The colour the widget's own pictures are drawn with: dimmed when not bright.
    Color3B pictureColor(Color3B color) const;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void notify(TouchEventType type);
    void propagateToSelfAndAncestors(TouchEventType type, Touch* touch);
    void registerListener();
    void unregisterListener();
    void copyBaseProperties(const Widget& source);
    static Widget* findByName(const Node& node, const std::string& name);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressLost_ = false;
    bool customSize_ = false;
    TouchCallback touchCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Vec2 touchBegan_;
    Vec2 touchMoved_;
    Vec2 touchEnded_;
};

}  // namespace ng
