/*
 * Keeps a list of targets, each with its retained actions, and steps them once per call of update.
 * addAction finds or makes the target's element and starts the action there; removals by action,
 * tag or target look it up and go through removeAt, which stops and releases. While updating_ is
 * set, removal only clears slots and no element is erased, so stepElement can go on by index;
 * purge then compacts the lists. byTarget_ holds an iterator to each element in elements_, so both
 * must change together.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/action/Action.h"
#include "engine/action/ActionTarget.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace ng {

ActionManager::Element::Element(ActionTarget* node, bool isPaused)
    : target(node), alive(node), paused(isPaused) {}

// True also when the slots are all null, which happens during update after removals.
bool ActionManager::Element::empty() const {
    return std::none_of(actions.begin(), actions.end(), [](Action* a) { return a != nullptr; });
}

namespace {

// Lets go of an action whose target is already gone: no stop(), which would touch it.
void dropUnstopped(std::vector<Action*>& actions) {
    for (Action*& action : actions) {
        if (action != nullptr) {
            // The slot is cleared before the release, which may destroy the action, and stays in
            // the vector so indices hold during update.
            std::exchange(action, nullptr)->release();
        }
    }
}

}  // namespace

ActionManager::~ActionManager() {
    for (Element& element : elements_) {
        dropUnstopped(element.actions);
    }
}

// A target that has been destroyed counts as not found, even while its element is still listed.
ActionManager::Element* ActionManager::findElement(const ActionTarget* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end() || !it->second->targetAlive()) {
        return nullptr;
    }
    return &*it->second;
}

ActionManager::Element* ActionManager::elementFor(ActionTarget* target, bool paused) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        Element& element = elements_.emplace_back(target, paused);
        byTarget_.emplace(target, std::prev(elements_.end()));
        return &element;
    }
    Element* element = &*it->second;
    if (!element->targetAlive()) {
        // A new node at the address of one destroyed without clean-up.
        dropUnstopped(element->actions);
        element->alive = WeakHandle<ActionTarget>(target);
        element->paused = paused;
    } else if (element->empty()) {
        // With no actions left, the old pause state means nothing, so the caller's value applies
        // again.
        element->paused = paused;
    }
    return element;
}

void ActionManager::addAction(Action* action, ActionTarget* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    if (action->getTarget() != nullptr) {
        log("ActionManager: action (tag %d) is already running; not added again", action->getTag());
        return;
    }
    Element* element = elementFor(target, paused);
    action->retain();
    element->actions.push_back(action);
    // During update the count stays as it was, which keeps the new action out of this frame's
    // loop.
    if (!updating_) {
        element->steppable = element->actions.size();
    }
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index) {
    // Out of the list before stop() runs, so code called from there no longer finds the action;
    // the list's reference is given up last.
    Action* action = std::exchange(element.actions[index], nullptr);
    if (!updating_) {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
        element.steppable = element.actions.size();
    }
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    // An action that is not running has a null target, which addAction never lets into byTarget_,
    // so the call does nothing.
    Element* element = findElement(action->getTarget());
    if (element == nullptr) {
        return;
    }
    // A child of a composite has a target too but is not listed here, so it is left alone.
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        removeAt(*element, static_cast<std::size_t>(it - element->actions.begin()));
        tidy(element);
    }
}

void ActionManager::removeActionByTag(int tag, ActionTarget* target) {
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) {
            removeAt(*element, i);
            break;
        }
    }
    tidy(element);
}

void ActionManager::removeAllActionsByTag(int tag, ActionTarget* target) {
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    // Backwards, because removeAt erases outside update: taking index 1 of 3 shifts only index 2,
    // already visited.
    for (std::size_t i = element->actions.size(); i-- > 0;) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) {
            removeAt(*element, i);
        }
    }
    tidy(element);
}

void ActionManager::removeAllActionsFromTarget(ActionTarget* target) {
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    for (std::size_t i = element->actions.size(); i-- > 0;) {
        if (element->actions[i] != nullptr) {
            removeAt(*element, i);
        }
    }
    tidy(element);
}

void ActionManager::removeAllActions() {
    for (Element& element : elements_) {
        if (!element.targetAlive()) {
            dropUnstopped(element.actions);
            continue;
        }
        // Slots are cleared rather than erased, since erasing would disturb this loop; purge
        // compacts them.
        for (Action*& slot : element.actions) {
            if (slot != nullptr) {
                Action* action = std::exchange(slot, nullptr);
                action->stop();
                action->release();
            }
        }
    }
    if (!updating_) {
        purge();
    }
}

void ActionManager::tidy(Element* element) {
    // During update purge does this work instead, since the running loops still hold the element.
    if (updating_ || !element->actions.empty()) {
        return;
    }
    auto it = byTarget_.find(element->target);
    elements_.erase(it->second);
    byTarget_.erase(it);
}

Action* ActionManager::getActionByTag(int tag, const ActionTarget* target) const {
    if (const Element* element = findElement(target)) {
        for (Action* action : element->actions) {
            if (action != nullptr && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const ActionTarget* target) const {
    const Element* element = findElement(target);
    if (element == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(ActionTarget* target) {
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(ActionTarget* target) {
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const ActionTarget* target) const {
    const Element* element = findElement(target);
    return element != nullptr && element->paused;
}

void ActionManager::update(float dt) {
    if (updating_) {
        return;  // re-entered from an action: the outer update goes on
    }
    updating_ = true;
    // Targets added from here on are new this frame: only the first `count` are stepped.
    std::size_t count = elements_.size();
    // No element is erased while updating_ is set, and list iterators survive additions, so this
    // walk of count steps stays valid.
    auto element = elements_.begin();
    for (std::size_t e = 0; e < count; ++e, ++element) {
        stepElement(*element, dt);
    }
    updating_ = false;
    purge();
}

void ActionManager::stepElement(Element& element, float dt) {
    // With 3 actions at the start, one added while stepping lands at index 3 and steppable stays
    // 3, so it waits for the next frame.
    for (std::size_t i = 0; i < element.steppable; ++i) {
        // Asked before each action, since the one before may have paused the target or destroyed
        // it.
        if (element.paused || !element.targetAlive()) {
            return;
        }
        if (element.actions[i] == nullptr) {
            continue;
        }
        if (element.actions[i]->getTarget() == nullptr) {
            // Stopped by hand while still listed: nothing left to step.
            std::exchange(element.actions[i], nullptr)->release();
            continue;
        }
        // Held: the action may stop itself, or remove its node, while it steps.
        RefPtr<Action> action(element.actions[i]);
        action->step(dt);
        // The slot is null if the action was removed during its own step; it has then been stopped
        // already and must not be stopped twice.
        if (element.actions[i] == action.get() && action->isDone()) {
            removeAt(element, i);
        }
    }
}

void ActionManager::purge() {
    for (auto element = elements_.begin(); element != elements_.end();) {
        if (!element->targetAlive()) {
            dropUnstopped(element->actions);
        }
        std::erase(element->actions, nullptr);
        element->steppable = element->actions.size();
        if (element->actions.empty()) {
            // The map entry goes first, as its key is read from the element about to be erased.
            byTarget_.erase(element->target);
            element = elements_.erase(element);
        } else {
            ++element;
        }
    }
}

}  // namespace ng
