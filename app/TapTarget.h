#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace ng {
class EventDispatcher;
class Node;
}  // namespace ng

namespace nestguard {

// Where a finger lands to tap something by name, as a person looking at the screen would:
// the centre of the first widget named `name` under `root` (root included, depth first in
// child order), else of the first other node of that name, else, when `name` is a whole
// number, of the first node with that tag; among them the first that can be tapped: it and
// all its ancestors visible, and it takes touches (a widget enabled and touch-enabled, another
// node with a touch listener that would hear, on it or on a node it lies in). Design points.
// Nullopt, with a one-line reason in `error`, when nothing of that name or tag is there, or all of
// it is hidden or deaf.
// The nodes under `root` (root included) that `matches`, depth first in child order.
std::vector<ng::Node*> findNodes(ng::Node* root,
                                 const std::function<bool(const ng::Node&)>& matches);
// True when `node` and all its ancestors are visible.
bool isShown(const ng::Node& node);
// Where a finger lands to tap `node`: the middle of its content on the screen, design points.
ng::Vec2 tapPointOf(const ng::Node& node);

std::optional<ng::Vec2> findTapTarget(ng::Node* root, const std::string& name,
                                      const ng::EventDispatcher& dispatcher, std::string& error);

}  // namespace nestguard
