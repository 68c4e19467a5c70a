#include "engine/director/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/EventLog.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"

namespace ng {

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

Director::Director()
    : actionManager_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// --- Screen ---

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    setFrameSize(frameSize_.width, frameSize_.height);
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    if (width <= 0 || height <= 0) {
        visibleSize_ = designSize_;
        return;
    }
    visibleSize_ = {designSize_.height * width / height, designSize_.height};
}

float Director::getDesignScale() const {
    return frameSize_.height > 0 ? frameSize_.height / designSize_.height : 1.0f;
}

Vec2 Director::frameToDesign(Vec2 pixels) const {
    float scale = getDesignScale();
    return {pixels.x / scale, (frameSize_.height - pixels.y) / scale};
}

// --- Scenes ---

void Director::runWithScene(Scene* scene) {
    if (runningScene_ == nullptr && nextScene_ == nullptr) {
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
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    cleanupOutgoing_ = true;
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
    cleanupOutgoing_ = false;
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
    cleanupOutgoing_ = true;
    nextScene_ = stack_.back();
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    // A transition hands its outgoing scene over itself; keep the old scene alive through its
    // exit even when the stack no longer holds it.
    Scene* outgoing = runningScene_;
    if (outgoing == incoming) {
        return;
    }
    bool incomingIsTransition = dynamic_cast<TransitionFade*>(incoming) != nullptr;
    if (outgoing != nullptr) {
        if (!incomingIsTransition) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            if (cleanupOutgoing_) {
                outgoing->cleanup();
            }
        }
    }
    if (incomingIsTransition) {
        static_cast<TransitionFade*>(incoming)->setOutgoing(outgoing, cleanupOutgoing_);
    }
    runningScene_ = incoming;
    if (incoming != nullptr) {
        incoming->retain();
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing != nullptr) {
        outgoing->release();
    }
    if (!incomingIsTransition) {
        logRunningScene();
    }
}

void Director::logRunningScene() {
    if (runningScene_ != nullptr) {
        EventLog::getInstance().emit("scene", {{"name", runningScene_->describe()}});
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
    EventLog::getInstance().setFrame(frames_);
    if (nextScene_ != nullptr) {
        setNextScene();
    }
    eventDispatcher_->dispatchQueued();
    Clock::getInstance().advance(dt);
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    HttpClient::getInstance()->dispatchResponses();
    if (renderer_ != nullptr) {
        drawScene(*renderer_);
    }
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(clearColor_);
    if (runningScene_ != nullptr) {
        runningScene_->visit(renderer, AffineTransform::identity(), 255, Color3B::kWhite);
    }
    renderer.endFrame();
}

void Director::reset() {
    nextScene_ = nullptr;
    if (runningScene_ != nullptr) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        std::exchange(runningScene_, nullptr)->release();
    }
    for (Scene* scene : stack_) {
        scene->cleanup();
        scene->release();
    }
    stack_.clear();
    AutoreleasePool::getInstance().clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    paused_ = false;
    animating_ = true;
    ending_ = false;
}

}  // namespace ng
