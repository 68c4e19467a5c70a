#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/base/WeakHandle.h"

namespace ng {

class Action;
class ActionTarget;

// Runs the actions of every node, once per frame. Targets are not retained: a node removes
// its actions when it is cleaned up, and pauses them while it is outside the running scene.
// Targets are stepped in the order they first got an action, each target's actions in the
// order they were added; a finished action is stopped and released.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action and starts it on `target`. `paused` applies when the target has no
    // actions yet; otherwise the action joins the target's present state. An action added
    // during `update` is first stepped in the next frame. An action already running (on any
    // target) is not added again.
    void addAction(Action* action, ActionTarget* target, bool paused);
    // Stopping (with any of these) ends the action at once: it is stopped and released.
    void removeAction(Action* action);
    void removeActionByTag(int tag, ActionTarget* target);
    void removeAllActionsByTag(int tag, ActionTarget* target);
    void removeAllActionsFromTarget(ActionTarget* target);
    // Every action of every target.
    void removeAllActions();
    // The first action with `tag`, or null.
    Action* getActionByTag(int tag, const ActionTarget* target) const;
    // Actions added and not yet finished or removed, paused ones included.
    std::size_t getNumberOfRunningActionsInTarget(const ActionTarget* target) const;

    void pauseTarget(ActionTarget* target);
    void resumeTarget(ActionTarget* target);
    bool isTargetPaused(const ActionTarget* target) const;

    // Steps every running action by `dt` seconds. Actions may add, stop or remove actions
    // (their own included) and remove their targets while this runs.
    void update(float dt);

private:
    // One target's actions. While the manager is stepping, removed actions leave a null slot
    // and empty elements stay listed, so that indices stay valid; `purge` tidies up afterwards.
    struct Element {
        Element(ActionTarget* node, bool isPaused);
        bool targetAlive() const { return !alive.expired(); }
        bool empty() const;

        ActionTarget* target;
        // Turns null if the target is destroyed without clean-up; its actions are then dropped
        // unstepped instead of touching freed memory.
        WeakHandle<ActionTarget> alive;
        std::vector<Action*> actions;  // retained
        // Actions at this index and above were added during the current update.
        std::size_t steppable = 0;
        bool paused;
    };
    using ElementList = std::list<Element>;

    Element* findElement(const ActionTarget* target) const;
    Element* elementFor(ActionTarget* target, bool paused);
    void removeAt(Element& element, std::size_t index);
    void stepElement(Element& element, float dt);
    // Deletes an element left empty (only outside `update`).
    void tidy(Element* element);
    // After `update`: compacts every element and deletes the empty ones.
    void purge();

    // Targets in the order they first got an action: a list, so that a target leaves in
    // constant time and elements stay put while actions add targets during `update`.
    ElementList elements_;
    std::unordered_map<const ActionTarget*, ElementList::iterator> byTarget_;
    bool updating_ = false;
};

}  // namespace ng
