#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/SceneContext.h"

namespace ng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Runs the scenes and the frame loop, on the current SceneContext: the managers, the renderer
// and the screen below are the context's. The design screen is fitted whole and centred on the
// output (SceneContext), so the visible size is the design size and the visible origin (0, 0)
// whatever the output's shape.
class Director {
public:
    // The current Director: the one an `EngineServices` owns while it lives, else the process's
    // own. That one is deliberately leaked: with no owner to end it first, it could only go in
    // static destruction, after the caches and stores its scenes' nodes reach in their teardown.
    static Director* getInstance();

    Director();
    // Tears down the scenes it still holds (as `reset`), so an owner must end it while the
    // services those scenes use are still there.
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    ActionManager* getActionManager() const { return &context().getActionManager(); }
    Scheduler* getScheduler() const { return &context().getScheduler(); }
    EventDispatcher* getEventDispatcher() const { return &context().getEventDispatcher(); }

    // The back end that frames are drawn with; null draws nothing. Not owned.
    void setRenderer(Renderer* renderer) { context().setRenderer(renderer); }
    Renderer* getRenderer() const { return context().getRenderer(); }

    // --- Screen ---
    void setDesignResolutionSize(float width, float height);
    // The output's size in pixels (a window's drawable area, a canvas's backing store), set
    // again on every change of it.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return context().getFrameSize(); }
    Size getVisibleSize() const { return context().getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }
    // Pixels from the top left of the output to design points (outside the design screen in
    // the bars).
    Vec2 frameToDesign(Vec2 pixels) const { return context().frameToDesign(pixels); }
    float getDesignScale() const { return context().getDesignScale(); }
    // Where the design screen lies on the output.
    const Letterbox& getLetterbox() const { return context().getLetterbox(); }

    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool) {}

    // --- Scenes ---
    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame. The scene that was running is
    // cleaned up then unless the stack still holds it (it was pushed over in the meantime).
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float duration, Color4B color = {0, 0, 0, 255});
    // The pushed-over scene stands still (no updates, actions, timers or touches) until it is
    // on top again.
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return context().getRunningScene(); }
    std::size_t getSceneStackSize() const { return stack_.size(); }

    // --- Loop ---
    // Time stops (no actions, updates or timers); input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Nothing runs at all: the app is in the background.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of `dt` seconds: scene change, input, actions, per-frame updates, timers (as
    // many rounds of these as the running scene's steps per frame), HTTP responses, drawing,
    // pool drain.
    void mainLoop(float dt);
    // Frames run so far; the first frame is 1.
    long getFrameCount() const { return frames_; }
    // Clears the colour frames start with.
    void setClearColor(Color4B color) { clearColor_ = color; }

    // Asks the program to end after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Drops every scene and pending object, cleaning them up; the Director stays usable (tests
    // call this between cases).
    void reset();

    // Draws the running scene with `renderer` (used by snapshots and screenshots).
    void drawScene(Renderer& renderer);

    // --- Observers (null: none; not cleared by `reset`: whoever sets one clears it) ---
    // Hears each frame's number as the frame starts, before anything in it runs.
    using FrameObserver = std::function<void(long frame)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
    // Hears the name of each scene that takes over the screen (`Scene::describe`), once it has
    // entered; a fade transition is not a scene of its own: its incoming scene is heard when
    // it takes over.
    using SceneObserver = std::function<void(const std::string& name)>;
    void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

private:
    static SceneContext& context() { return SceneContext::current(); }
    void setNextScene();
    // The frame's actions, updates and timers, as many rounds as the running scene asks for.
    void stepTime(SceneContext& frame, float dt);
    bool isOnStack(const Scene* scene) const;
    void setRunningScene(Scene* scene) { context().setRunningScene(scene); }
    void reportRunningScene();

    float animationInterval_ = 1.0f / 60;
    Color4B clearColor_{0, 0, 0, 255};

    Scene* nextScene_ = nullptr;
    std::vector<Scene*> stack_;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    long frames_ = 0;
    FrameObserver frameObserver_;
    SceneObserver sceneObserver_;
};

}  // namespace ng
