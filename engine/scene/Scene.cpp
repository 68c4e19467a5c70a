/*
 * Sets up a screen's root node at the size the current context reports, names it for the log by
 * its dynamic class, and clamps its step count.
 */
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Create.h"
#include "engine/scene/SceneContext.h"

namespace ng {

namespace {

std::string demangledClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // `__cxa_demangle` returns a malloc'd buffer, hence `std::free`. On failure the mangled name
    // is used.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 && name ? name.get() : mangled;
    auto colon = full.rfind("::");
    // Keeps what follows the last "::", so "ng::Scene" becomes "Scene".
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace

Scene* Scene::create() {
    return createInitialized<Scene>();
}

bool Scene::init() {
    // Read once, here: this code does not resize an existing scene when the design size changes.
    setContentSize(SceneContext::current().getVisibleSize());

    return true;
}

std::string Scene::describe() const {
    const auto& children = getChildren();
    return demangledClassName(children.empty() ? static_cast<const Node&>(*this)
                                               : *children.front());
}

void Scene::setStepsPerFrame(int steps) {
    stepsPerFrame_ = std::clamp(steps, 1, kMaxStepsPerFrame);
}

}  // namespace ng
