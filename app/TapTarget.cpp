#include "app/TapTarget.h"

#include <functional>
#include <vector>

#include "app/LineFields.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace nestguard {

namespace {

using Match = std::function<bool(const ng::Node&)>;

void collect(ng::Node* node, const Match& matches, std::vector<ng::Node*>& found) {
    if (matches(*node)) {
        found.push_back(node);
    }
    for (ng::Node* child : node->getChildren()) {
        collect(child, matches, found);
    }
}

// The widgets of that name, then the other nodes of that name, then the nodes of that tag.
std::vector<ng::Node*> candidates(ng::Node* root, const std::string& name) {
    auto isWidget = [](const ng::Node& node) { return dynamic_cast<const ng::Widget*>(&node); };
    std::vector<ng::Node*> found;
    collect(
        root, [&](const ng::Node& node) { return isWidget(node) && node.getName() == name; },
        found);
    collect(
        root, [&](const ng::Node& node) { return !isWidget(node) && node.getName() == name; },
        found);
    // Untagged nodes all carry the invalid tag: it names none of them.
    std::optional<int> tag = parseWholeNumber<int>(name);
    if (tag && *tag != ng::Node::kInvalidTag) {
        collect(
            root, [&](const ng::Node& node) { return node.getTag() == *tag; }, found);
    }
    return found;
}

// A plain node hears a touch through its own listener or through that of a node it lies in: a
// layer's listener hears every touch on it and decides itself what was touched (the battle's
// horn icons are found so).
bool takesTouches(const ng::Node& node, const ng::EventDispatcher& dispatcher) {
    if (auto* widget = dynamic_cast<const ng::Widget*>(&node)) {
        return widget->isEnabled() && widget->isTouchEnabled();
    }
    for (const ng::Node* at = &node; at != nullptr; at = at->getParent()) {
        if (dispatcher.hasTouchListener(at)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<ng::Node*> findNodes(ng::Node* root, const Match& matches) {
    std::vector<ng::Node*> found;
    if (root != nullptr) {
        collect(root, matches, found);
    }
    return found;
}

bool isShown(const ng::Node& node) {
    for (const ng::Node* at = &node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

ng::Vec2 tapPointOf(const ng::Node& node) {
    ng::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

std::optional<ng::Vec2> findTapTarget(ng::Node* root, const std::string& name,
                                      const ng::EventDispatcher& dispatcher, std::string& error) {
    if (root == nullptr) {
        error = "cannot tap " + quotedExcerpt(name) + ": no scene is running";
        return std::nullopt;
    }
    std::vector<ng::Node*> found = candidates(root, name);
    if (found.empty()) {
        error = "cannot tap " + quotedExcerpt(name) +
                ": no widget or node of that name or tag is on screen";
        return std::nullopt;
    }
    bool anyShown = false;
    for (ng::Node* node : found) {
        if (!isShown(*node)) {
            continue;
        }
        anyShown = true;
        if (takesTouches(*node, dispatcher)) {
            return tapPointOf(*node);
        }
        // A scene file's node shows and hears through its components (its children).
        for (ng::Node* part : node->getChildren()) {
            if (isShown(*part) && takesTouches(*part, dispatcher)) {
                return tapPointOf(*part);
            }
        }
    }
    error = "cannot tap " + quotedExcerpt(name) + ": " +
            (anyShown ? "it takes no touches (disabled, or nothing listens)" : "it is hidden");
    return std::nullopt;
}

}  // namespace nestguard
