/*
 * Keeps a stack of scenes and advances the program by one frame per mainLoop call. Scene requests
 * change the stack at once but only record the scene to show; setNextScene makes the swap at the
 * start of the next frame that runs. The stack and the running slot each hold their own reference
 * to a scene, so one dropped from the stack survives until its exit is done. The running scene,
 * managers and renderer belong to the current SceneContext.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/action/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/ServiceSlot.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"

namespace ng {

Director* Director::getInstance() {
    // Asks installed() rather than current(), because having no owner is allowed here, while
    // current() would stop a debug build.
    if (Director* owned = ServiceSlot<Director>::installed()) {
        return owned;
    }
    static Director* director = new Director();
    return director;
}

Director::Director() = default;

Director::~Director() {
    reset();
}

// --- Screen ---

void Director::setDesignResolutionSize(float width, float height) {
    context().setDesignResolutionSize({width, height});
}

void Director::setFrameSize(float width, float height) {
    context().setFrameSize({width, height});
}

// --- Scenes ---

void Director::runWithScene(Scene* scene) {
    // A scene still waiting for its first frame counts as well, so a second call before that frame
    // replaces it instead of stacking on it.
    if (getRunningScene() == nullptr && nextScene_ == nullptr) {
        pushScene(scene);
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the release below, since `scene` may already be the top one and that release
    // could drop its last reference.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    nextScene_ = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color4B color) {
    if (scene == nullptr) {
        return;
    }
    replaceScene(TransitionFade::create(duration, scene, color));
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) {
        return;
    }
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    nextScene_ = stack_.back();
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    // Cleared before any scene callback runs, so that a change requested from onExit or onEnter
    // stays pending for the next frame.
    nextScene_ = nullptr;
    // A transition hands its outgoing scene over itself; keep the old scene alive through its
    // exit even when the stack no longer holds it.
    Scene* outgoing = getRunningScene();
    // A push and a pop within one frame lead back to the running scene, which then neither exits
    // nor enters again.
    if (outgoing == incoming) {
        return;
    }
    // Several changes may have been asked for since the last frame (a push, then a
    // replacement of the pushed scene): what counts is whether the stack still holds the
    // outgoing scene, which then must keep its actions, timers and listeners for its return.
    const bool cleanupOutgoing = outgoing != nullptr && !isOnStack(outgoing);
    bool incomingIsTransition = dynamic_cast<TransitionFade*>(incoming) != nullptr;
    if (outgoing != nullptr) {
        if (!incomingIsTransition) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            if (cleanupOutgoing) {
                outgoing->cleanup();
            }
        }
    }
    if (incomingIsTransition) {
        // Passed on before onEnter, along with whether the stack has let go of it, as the exit
        // calls above were skipped.
        static_cast<TransitionFade*>(incoming)->setOutgoing(outgoing, cleanupOutgoing);
    }
    setRunningScene(incoming);
    if (incoming != nullptr) {
        // The running slot's own reference, given back when this scene is the outgoing one or in
        // reset().
        incoming->retain();
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing != nullptr) {
        outgoing->release();
    }
    if (!incomingIsTransition) {
        reportRunningScene();
    }
}

bool Director::isOnStack(const Scene* scene) const {
    return std::find(stack_.begin(), stack_.end(), scene) != stack_.end();
}

void Director::reportRunningScene() {
    Scene* running = getRunningScene();
    if (running != nullptr && sceneObserver_) {
        sceneObserver_(running->describe());
    }
}

// --- Loop ---

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    ++frames_;
    if (frameObserver_) {
        frameObserver_(frames_);
    }
    if (nextScene_ != nullptr) {
        setNextScene();
    }
    SceneContext& frame = context();
    frame.getEventDispatcher().dispatchQueued();
    Clock::getInstance().advance(dt);
    // The clock has already advanced, once and even while paused; only actions, updates and timers
    // stop.
    if (!paused_) {
        stepTime(frame, dt);
    }
    HttpClient::getInstance()->dispatchResponses();
    if (Renderer* renderer = frame.getRenderer()) {
        drawScene(*renderer);
    }
    // Drained last, so objects autoreleased during the frame last through its drawing.
    AutoreleasePool::getInstance().clear();
}

void Director::stepTime(SceneContext& frame, float dt) {
    Scene* running = getRunningScene();
    // Each round gets the full dt: 3 steps at 1/60 s advance the scene by 1/20 s. The first round
    // runs even with no scene.
    for (int step = 1;; ++step) {
        frame.getActionManager().update(dt);
        frame.getScheduler().update(dt);
        // A scene change, a pause or the end asked for during a step waits for the next frame
        // as it would one step a frame: nothing runs on past it in this one.
        bool undisturbed = nextScene_ == nullptr && !paused_ && !ending_;
        if (running == nullptr || !undisturbed || step >= running->getStepsPerFrame()) {
            return;
        }
    }
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(clearColor_);
    if (Scene* running = getRunningScene()) {
        running->visit(renderer, AffineTransform::identity(), 255, Color3B::kWhite);
    }
    renderer.endFrame();
}

void Director::reset() {
    nextScene_ = nullptr;
    if (Scene* running = getRunningScene()) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        setRunningScene(nullptr);
        running->release();
    }
    // A scene that was running and is also stacked still has the stack's reference, released here.
    for (Scene* scene : stack_) {
        scene->cleanup();
        scene->release();
    }
    stack_.clear();
    AutoreleasePool::getInstance().clear();
    context().getActionManager().removeAllActions();
    context().getScheduler().unscheduleAll();

    // The frame count, clear colour, animation interval and observers keep their values.
    paused_ = false;
    animating_ = true;
    ending_ = false;
}

}  // namespace ng
