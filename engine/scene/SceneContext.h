#pragma once

#include <memory>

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
// it in. The process has one of its own; a test may make another one current for a while.
//
// The screen keeps a fixed design height: the design height always fills the output, the
// visible width follows its aspect ratio, and the visible origin is (0, 0).
class SceneContext {
public:
    // Fresh managers, no renderer, no scene; a frame of the design size.
    SceneContext();
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // The context the engine runs on now.
    static SceneContext& current();
    // Makes `context` the current one (not owned; null: the process's own again).
    static void makeCurrent(SceneContext* context);

    ActionManager& getActionManager() const { return *actionManager_; }
    Scheduler& getScheduler() const { return *scheduler_; }
    EventDispatcher& getEventDispatcher() const { return *eventDispatcher_; }

    // The back end that frames are drawn with; null draws nothing. Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // --- Screen, in design points unless said otherwise ---
    void setDesignResolutionSize(Size size);
    // The output's size in pixels (a window's drawable area).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    // Output pixels per design point.
    float getDesignScale() const;
    // Pixels from the top left of the output to design points.
    Vec2 frameToDesign(Vec2 pixels) const;

    // The scene on screen (retained by the Director, not here); null when none runs. Its nodes
    // are the ones that hear scene-graph listeners.
    void setRunningScene(Scene* scene) { runningScene_ = scene; }
    Scene* getRunningScene() const { return runningScene_; }

private:
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    Size designSize_;
    Size frameSize_;
    Size visibleSize_;
    Scene* runningScene_ = nullptr;
};

}  // namespace ng
