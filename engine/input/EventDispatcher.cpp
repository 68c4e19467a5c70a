/*
 * Queues touches and key releases and delivers them to the registered listeners in priority order.
 * dispatchQueued empties the queue; the start of a touch is offered down the list, the listeners
 * that accept it become its claimers in active_, and its later phases go to those claimers alone.
 * Handlers may add and remove listeners during a delivery: dispatching_ counts the deliveries
 * under way, and entries removed meanwhile stay in entries_, marked, until purge runs with the
 * count back at 0.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/WeakHandle.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"

namespace ng {

// The node is held weakly: a node that dies without being cleaned up simply drops out, and
// its listener with it, instead of leaving a dangling pointer behind.
struct EventDispatcher::Entry {
    RefPtr<EventListener> listener;
    WeakHandle<EventTarget> node;
    // Needed beside `node`, because the handle of a dead node also gives null: without this flag
    // such an entry would pass for a fixed-priority one and go on hearing.
    bool sceneGraph = false;
    int priority = 0;
    unsigned order = 0;  // registration order, breaks ties
    bool removed = false;
};

namespace {

// Where a listener stands in the asking order: scene-graph listeners (front-most first), then
// fixed ones (lowest value first); registration order breaks ties.
struct Rank {
    // 0 for scene-graph listeners and 1 for fixed ones, so a fixed listener comes after them even
    // with a negative priority.
    int group;
    long key;
    unsigned order;
    bool operator<(const Rank& other) const {
        if (group != other.group) {
            return group < other.group;
        }
        if (key != other.key) {
            return key < other.key;
        }
        return order < other.order;
    }
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners are reference-counted and may outlive the dispatcher. Clearing their flag lets them be
// registered again, which addEntry would otherwise refuse.
EventDispatcher::~EventDispatcher() {
    for (auto& entry : entries_) {
        entry->listener->registered_ = false;
    }
}

// --- Registration ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener,
                                                             EventTarget* node) {
    if (node == nullptr) {
        log("EventDispatcher: a scene-graph listener needs a node; ignored");
        return;
    }
    addEntry(listener, node, true, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    addEntry(listener, nullptr, false, priority);
}

void EventDispatcher::addEntry(EventListener* listener, EventTarget* node, bool sceneGraph,
                               int priority) {
    if (listener == nullptr) {
        return;
    }
    // The flag lives on the listener, so it can have one registration at a time, whatever the node
    // or priority.
    if (listener->registered_) {
        log("EventDispatcher: listener already registered; ignored");
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->listener = listener;
    entry->node = WeakHandle<EventTarget>(node);
    entry->sceneGraph = sceneGraph;
    entry->priority = priority;
    entry->order = nextOrder_++;
    listener->registered_ = true;
    // A pause left over from an earlier registration does not carry over.
    listener->paused_ = false;
    entries_.push_back(std::move(entry));
}

// The flag is cleared at once although the entry may stay for a while, so a handler can remove a
// listener and add it again within one delivery. The listener then has two entries, which is why
// lookups by listener skip the marked ones.
void EventDispatcher::markRemoved(Entry& entry) {
    entry.removed = true;
    entry.listener->registered_ = false;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto& entry : entries_) {
        if (!entry->removed && entry->listener == listener) {
            markRemoved(*entry);
        }
    }
    purge();
}

void EventDispatcher::removeEventListenersForTarget(EventTarget* node) {
    for (auto& entry : entries_) {
        if (!entry->removed && entry->sceneGraph && entry->node.get() == node) {
            markRemoved(*entry);
        }
    }
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& entry : entries_) {
        if (!entry->removed) {
            markRemoved(*entry);
        }
    }
    purge();
}

// Reaches only the listeners the node has now; one added to it later starts unpaused.
void EventDispatcher::pauseEventListenersForTarget(EventTarget* node) {
    for (auto& entry : entries_) {
        if (entry->sceneGraph && entry->node.get() == node) {
            entry->listener->paused_ = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(EventTarget* node) {
    for (auto& entry : entries_) {
        if (entry->sceneGraph && entry->node.get() == node) {
            entry->listener->paused_ = false;
        }
    }
}

// When a handler calls this, the batch dispatchQueued has already taken out is not dropped: its
// remaining input still goes to whatever listeners are registered by then.
void EventDispatcher::reset() {
    queue_.clear();
    active_.clear();
    removeAllEventListeners();
}

// An entry whose node has died still counts until the next purge marks it.
std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->removed; }));
}

bool EventDispatcher::hasTouchListener(const EventTarget* node) const {
    return std::any_of(entries_.begin(), entries_.end(), [this, node](const auto& entry) {
        return entry->sceneGraph && entry->node.get() == node &&
               entry->listener->getType() == EventListener::Type::TouchOneByOne &&
               isHearing(*entry);
    });
}

// Erasing waits until no delivery is walking the listeners; until then removed entries are
// only marked.
void EventDispatcher::purge() {
    if (dispatching_ > 0) {
        return;
    }
    // Dead nodes' entries are marked before anything is erased, because the sweep of claimers
    // below goes by the registered flag that markRemoved clears.
    for (auto& entry : entries_) {
        if (!entry->removed && entry->sceneGraph && entry->node.expired()) {
            markRemoved(*entry);
        }
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->removed; });
    // A touch whose claimers are all gone has nobody left to tell: forget it.
    for (auto it = active_.begin(); it != active_.end();) {
        std::erase_if(it->second.claimers,
                      [](const RefPtr<EventListener>& l) { return !l->isRegistered(); });
        it = it->second.claimers.empty() ? active_.erase(it) : std::next(it);
    }
}

// --- Who hears ---

bool EventDispatcher::isHearing(const Entry& entry) const {
    const EventListener& listener = *entry.listener;
    if (entry.removed || !listener.isEnabled() || listener.isPaused()) {
        return false;
    }
    if (!entry.sceneGraph) {
        return true;
    }
    // A node outside the running scene is deaf but keeps its registration, and hears again once it
    // is running.
    const EventTarget* node = entry.node.get();
    return node != nullptr && node->isRunning();
}

// Delivery asks this again just before each handler, as an earlier handler may have changed the
// answer. At most one unmarked entry can match, since addEntry refuses a registered listener.
bool EventDispatcher::isHearing(const EventListener* listener) const {
    for (const auto& entry : entries_) {
        if (!entry->removed && entry->listener == listener) {
            return isHearing(*entry);
        }
    }
    return false;
}

// Position 0 is drawn first, and a node listed twice keeps its later place. Without a draw-order
// callback the map is empty, so scene-graph listeners are not asked at all.
std::unordered_map<const EventTarget*, long> EventDispatcher::drawPositions() const {
    std::unordered_map<const EventTarget*, long> positions;
    if (!drawOrder_) {
        return positions;
    }
    std::vector<const EventTarget*> order;
    drawOrder_(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        positions[order[i]] = static_cast<long>(i);
    }
    return positions;
}

// The result is a snapshot holding its own references: a listener removed by a handler stays alive
// until the delivery ends, and one added by a handler first hears the next event.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type) {
    std::unordered_map<const EventTarget*, long> positions = drawPositions();
    std::vector<std::pair<Rank, EventListener*>> ranked;
    for (const auto& entry : entries_) {
        if (entry->listener->getType() != type || !isHearing(*entry)) {
            continue;
        }
        if (!entry->sceneGraph) {
            ranked.push_back({{1, entry->priority, entry->order}, entry->listener.get()});
            continue;
        }
        // A running node that is missing from the draw order is left out.
        auto drawn = positions.find(entry->node.get());
        if (drawn != positions.end()) {
            // Drawn last is front-most: ask it first.
            ranked.push_back({{0, -drawn->second, entry->order}, entry->listener.get()});
        }
    }
    // With nodes drawn at 2 and 5 and fixed priorities -1 and 10, the ranks are (0, -2), (0, -5),
    // (1, -1) and (1, 10), so the asking order is the node at 5, the node at 2, then -1, then 10.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RefPtr<EventListener>> listeners;
    listeners.reserve(ranked.size());
    for (const auto& [rank, listener] : ranked) {
        listeners.emplace_back(listener);
    }
    return listeners;
}

// --- Queue ---

void EventDispatcher::queueTouch(TouchPhase phase, int id, Vec2 location) {
    queue_.push_back({true, phase, id, location, KeyCode::Unknown});
}

void EventDispatcher::queueKeyReleased(KeyCode key) {
    // Phase, id and location only fill the record here; dispatchQueued does not read them for a
    // key.
    queue_.push_back({false, TouchPhase::Began, 0, {}, key});
}

void EventDispatcher::dispatchQueued() {
    purge();
    std::deque<Queued> pending;
    // Swapped out first, so input queued by a handler waits for the next call instead of growing
    // the list being walked.
    pending.swap(queue_);
    for (const Queued& input : pending) {
        if (input.isTouch) {
            // The observer sees each queued touch before the listeners do, whether or not one
            // claims it.
            if (touchObserver_) {
                touchObserver_(input.phase, input.id, input.location);
            }
            dispatchTouch(input.phase, input.id, input.location);
        } else {
            dispatchKeyReleased(input.key);
        }
    }
}

// --- Delivery ---

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    // A count, not a flag: a delivery started inside a handler ends with it at 1, so the inner
    // purge erases nothing under the outer one.
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        beginTouch(id, location);
    } else {
        continueTouch(phase, id, location);
    }
    --dispatching_;
    purge();
}

void EventDispatcher::beginTouch(int id, Vec2 location) {
    // A finger that begins again without having ended: its old gesture is over.
    if (active_.count(id) != 0) {
        // Cancelled at its last known place, so the claimers see no extra movement. continueTouch
        // also drops the old entry, which frees the id for the new gesture.
        continueTouch(TouchPhase::Cancelled, id, active_[id].touch->getLocation());
    }
    ActiveTouch active{Touch::create(id, location), {}};
    EventTouch event(TouchPhase::Began, active.touch.get());
    for (const auto& held : listenersInOrder(EventListener::Type::TouchOneByOne)) {
        if (!isHearing(held.get())) {
            continue;  // removed, disabled or gone from the scene by an earlier handler
        }
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*held);
        if (!listener.onTouchBegan || !listener.onTouchBegan(active.touch.get(), &event)) {
            // A listener that refuses the touch can still stop the event; the asking then ends
            // without making it a claimer.
            if (event.isStopped()) {
                break;
            }
            continue;
        }
        active.claimers.push_back(held);
        // Say A claims without swallowing, B claims and swallows, and C stands behind them: A and
        // B both follow the touch, and C is not asked.
        if (listener.isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
    // With no claimer nothing is stored, and the later phases of this touch end at the lookup in
    // continueTouch.
    if (!active.claimers.empty()) {
        active_[id] = std::move(active);
    }
}

void EventDispatcher::continueTouch(TouchPhase phase, int id, Vec2 location) {
    auto found = active_.find(id);
    if (found == active_.end()) {
        return;  // nobody claimed it
    }
    // A copy, because a handler may call reset or begin the same id again, either of which changes
    // active_ during the loop. The touch object itself is shared, so moveTo also updates the
    // stored entry.
    ActiveTouch active = found->second;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        active_.erase(found);
    }
    active.touch->moveTo(location);
    EventTouch event(phase, active.touch.get());
    for (const auto& held : active.claimers) {
        if (!isHearing(held.get())) {
            continue;
        }
        auto& listener = static_cast<EventListenerTouchOneByOne&>(*held);
        // Began does not come here, so whatever is neither Moved nor Ended is Cancelled.
        const auto& handler = phase == TouchPhase::Moved   ? listener.onTouchMoved
                              : phase == TouchPhase::Ended ? listener.onTouchEnded
                                                           : listener.onTouchCancelled;
        if (handler) {
            handler(active.touch.get(), &event);
        }
        // Claimers further back miss this phase only; after a stopped Moved they still hear the
        // next one.
        if (event.isStopped()) {
            break;
        }
    }
}

// Keys have no claimers: each release goes down the whole order afresh until a handler stops it.
void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    ++dispatching_;
    EventKeyboard event(key);
    for (const auto& held : listenersInOrder(EventListener::Type::Keyboard)) {
        if (!isHearing(held.get())) {
            continue;
        }
        auto& listener = static_cast<EventListenerKeyboard&>(*held);
        if (listener.onKeyReleased) {
            listener.onKeyReleased(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    purge();
}

}  // namespace ng
