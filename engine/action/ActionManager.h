#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ng {

class Action;
class Node;

// Runs the actions of every node, once per frame. Targets are not retained: a node removes
// its actions when it is cleaned up, and pauses them while it is outside the running scene.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action and starts it on `target`.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by `dt` seconds. Actions may add, stop or remove actions
    // (their own included) and remove their targets while this runs.
    void update(float dt);

private:
    struct Element;
    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    Element* current_ = nullptr;
    bool currentRemoved_ = false;
};

}  // namespace ng
