#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventTarget.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"

namespace ng {

class Event;
class Touch;

// Delivers touches and key releases to listeners. Platform runners and headless input queue
// raw events at any time (`queueTouch`, `queueKeyReleased`); the Director dispatches the
// queue at the start of each frame, so input always takes the same path.
//
// Order: listeners bound to a node (an EventTarget) come first, the front-most drawn node first
// (listeners of one node in the order they were added); then fixed-priority listeners, lower
// value first. Only nodes drawn in the running scene take part (the scene graph tells which,
// through `setDrawOrder`): a node outside it, invisible, or whose listeners are paused hears
// nothing. Listeners may add or remove listeners and nodes (their
// own included) while an event is being delivered: every listener is held alive until the
// delivery is over, and one removed meanwhile hears nothing more.
class EventDispatcher {
public:
    using TouchPhase = ng::TouchPhase;

    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // The listener takes the priority of `node` in the scene graph: the front-most drawn node
    // is asked first. The dispatcher retains the listener (not the node); a listener can be
    // registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, EventTarget* node);
    // Fixed-priority listeners are asked after scene-graph ones, lower value first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(EventTarget* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(EventTarget* node);
    void resumeEventListenersForTarget(EventTarget* node);
    // Fills `out` with the targets drawn in the running scene, back to front; it is asked once
    // for every event delivered. Null (the default): no scene runs, so only fixed-priority
    // listeners hear. Not cleared by `reset`: whoever sets it clears it.
    using DrawOrder = std::function<void(std::vector<const EventTarget*>& out)>;
    void setDrawOrder(DrawOrder drawOrder) { drawOrder_ = std::move(drawOrder); }

    // Forgets every listener, queued input and touch that is down (between tests).
    void reset();
    // Registered listeners (removed ones whose removal waits for a delivery to end excluded).
    std::size_t getListenerCount() const;
    // True when a touch listener bound to `node` would hear a touch now: registered, enabled,
    // not paused, and the node running.
    bool hasTouchListener(const EventTarget* node) const;

    // Raw input in design points; `id` keeps fingers apart.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    // Hears every queued touch as it is taken from the queue, just before it is delivered
    // (whether or not a listener claims it): the tap a touch recorder listens on. Null: none.
    // Not cleared by `reset`: whoever sets it clears it.
    using TouchObserver = std::function<void(TouchPhase phase, int id, Vec2 location)>;
    void setTouchObserver(TouchObserver observer) { touchObserver_ = std::move(observer); }
    void queueKeyReleased(KeyCode key);
    // Delivers everything queued before the call, in order; input queued meanwhile waits for
    // the next call.
    void dispatchQueued();
    // Touches still down (began, not yet ended or cancelled).
    std::size_t getActiveTouchCount() const { return active_.size(); }

private:
    struct Queued {
        bool isTouch;
        TouchPhase phase;
        int id;
        Vec2 location;
        KeyCode key;
    };
    struct Entry;
    // A finger that is down, and the listeners that claimed it, in the order they were asked.
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimers;
    };

    void addEntry(EventListener* listener, EventTarget* node, bool sceneGraph, int priority);
    void markRemoved(Entry& entry);
    void purge();
    bool isHearing(const Entry& entry) const;
    // Registered, enabled, not paused and, when bound to a node, the node is running.
    bool isHearing(const EventListener* listener) const;
    std::unordered_map<const EventTarget*, long> drawPositions() const;
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type);

    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void beginTouch(int id, Vec2 location);
    void continueTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKeyReleased(KeyCode key);

    std::deque<Queued> queue_;
    TouchObserver touchObserver_;
    DrawOrder drawOrder_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<int, ActiveTouch> active_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace ng
