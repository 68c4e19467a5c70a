#pragma once

#include <deque>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/KeyCode.h"

namespace ng {

class EventListener;
class Node;

// Delivers touches and key releases to listeners. Platform runners and headless input queue
// raw events at any time (`queueTouch`, `queueKeyReleased`); the Director dispatches the
// queue at the start of each frame, so input always takes the same path.
class EventDispatcher {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // The listener takes the priority of `node` in the scene graph: the front-most drawn node
    // is asked first. The dispatcher retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed-priority listeners are asked after scene-graph ones, lower value first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // Raw input in design points; `id` keeps fingers apart.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    void queueKeyReleased(KeyCode key);
    // Delivers everything queued so far, in order.
    void dispatchQueued();

private:
    struct Queued;
    struct Entry;
    std::deque<Queued*> queue_;
    std::vector<Entry*> entries_;
    int dispatching_ = 0;
};

}  // namespace ng
