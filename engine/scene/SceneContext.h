#pragma once

#include <memory>

#include "engine/base/Letterbox.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// What the scene graph reaches of the frame loop above it: the managers that run the nodes'
// actions, timers and listeners (owned here), the renderer frames are drawn with, the screen's
// measures and the running scene. The Director runs its frames on the current context and fills
// it in. An `EngineServices` owns the current one while it lives; without an owner the process's
// own serves. A test may make another one current for a while.
//
// The screen is the design screen on every output: it is fitted whole and centred (`Letterbox`),
// with black bars where the output has another shape, so the visible size is always the design
// size and the visible origin (0, 0). Screens laid out once in design points therefore stay
// right through every later change of the output's size: only the transform to pixels changes.
class SceneContext {
public:
    // Fresh managers, no renderer, no scene; a frame of the design size.
    SceneContext();
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // The context the engine runs on now. The process's own is deliberately leaked: nodes that
    // no owner has torn down (held by a static, or alive at exit) still reach its managers when
    // they go, in any order of static destruction.
    static SceneContext& current();
    // Makes `context` the current one (not owned; null: none, so the process's own serves). A
    // context that goes while current hands back to the one it replaced.
    static void makeCurrent(SceneContext* context);

    ActionManager& getActionManager() const { return *actionManager_; }
    Scheduler& getScheduler() const { return *scheduler_; }
    EventDispatcher& getEventDispatcher() const { return *eventDispatcher_; }

    // The back end that frames are drawn with; null draws nothing. Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // --- Screen, in design points unless said otherwise ---
    void setDesignResolutionSize(Size size);
    // The output's size in pixels (a window's drawable area, a canvas's backing store); every
    // runner calls it again on each change of that size.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    Size getVisibleSize() const { return designSize_; }
    // Where the design screen lies on the output.
    const Letterbox& getLetterbox() const { return letterbox_; }
    // Output pixels per design point.
    float getDesignScale() const { return letterbox_.scale; }
    // Pixels from the top left of the output to design points (outside the design screen in
    // the bars).
    Vec2 frameToDesign(Vec2 pixels) const;

    // The scene on screen (retained by the Director, not here); null when none runs. Its nodes
    // are the ones that hear scene-graph listeners.
    void setRunningScene(Scene* scene) { runningScene_ = scene; }
    Scene* getRunningScene() const { return runningScene_; }

private:
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    // The context current before this one was made current, given back when this one goes.
    SceneContext* previous_ = nullptr;
    Renderer* renderer_ = nullptr;
    Size designSize_;
    Size frameSize_;
    Letterbox letterbox_;
    Scene* runningScene_ = nullptr;
};

}  // namespace ng
