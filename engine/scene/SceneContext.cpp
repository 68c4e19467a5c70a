/*
 * Owns the managers the scene graph uses, decides which context is current, and maps output pixels
 * to design points. The current context is whatever `ServiceSlot` holds, else a process-wide
 * fallback built on first use. Contexts form a chain through `previous_`, which the destructor
 * follows back. Both size setters end in one refit of the letterbox, so the transform matches the
 * stored sizes.
 */
#include "engine/scene/SceneContext.h"

#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/DesignSize.h"
#include "engine/base/ServiceSlot.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"

namespace ng {

namespace {

SceneContext& processContext() {
    // Never destroyed: nodes still alive at exit call back into its managers.
    static SceneContext* context = new SceneContext();
    return *context;
}

}  // namespace

SceneContext::SceneContext()
    : actionManager_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      designSize_(kDesignSize),
      frameSize_(kDesignSize),
      letterbox_(Letterbox::fit(kDesignSize, kDesignSize)) {
    // The lambda keeps `this`, so it relies on the context staying at one address; copying is
    // deleted. With no running scene, `out` is left as it came.
    eventDispatcher_->setDrawOrder([this](std::vector<const EventTarget*>& out) {
        if (runningScene_ == nullptr) {
            return;
        }
        std::vector<const Node*> nodes;
        runningScene_->collectDrawOrder(nodes);
        out.assign(nodes.begin(), nodes.end());
    });
}

SceneContext::~SceneContext() {
    if (ServiceSlot<SceneContext>::installed() == this) {
        ServiceSlot<SceneContext>::install(previous_);
    }
}

SceneContext& SceneContext::current() {
    SceneContext* owned = ServiceSlot<SceneContext>::installed();
    return owned != nullptr ? *owned : processContext();
}

void SceneContext::makeCurrent(SceneContext* context) {
    SceneContext* previous = ServiceSlot<SceneContext>::install(context);
    // Installing the context that is already current must not touch `previous_`: it would point to
    // itself, and the destructor would reinstall a dying object.
    if (context != nullptr && previous != context) {
        context->previous_ = previous;
    }
}

void SceneContext::setDesignResolutionSize(Size size) {
    designSize_ = size;
    setFrameSize(frameSize_);
}

void SceneContext::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    letterbox_ = Letterbox::fit(designSize_, pixels);
}

Vec2 SceneContext::frameToDesign(Vec2 pixels) const {
    return letterbox_.toDesign(pixels);
}

}  // namespace ng
