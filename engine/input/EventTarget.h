#pragma once

namespace ng {

struct WeakControl;

// What a listener with scene-graph priority is bound to (a node of the scene graph, which
// implements this): the listener hears only while its target runs, and is asked in the
// target's drawing order (see EventDispatcher::setDrawOrder).
class EventTarget {
public:
    virtual ~EventTarget() = default;

    // True while the target is part of the running scene.
    virtual bool isRunning() const = 0;
    // The block that weak handles to the target share: the dispatcher holds targets weakly, so
    // that one destroyed without clean-up drops out, and its listeners with it.
    virtual WeakControl* weakControl() = 0;

protected:
    EventTarget() = default;
    EventTarget(const EventTarget&) = default;
    EventTarget& operator=(const EventTarget&) = default;
};

}  // namespace ng
