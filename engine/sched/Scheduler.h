#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ng {

// Per-frame updates and timers. Targets are opaque keys (usually a node); they are not
// retained: a node unschedules itself when cleaned up. All times in seconds.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u - 1;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls `callback` every frame with the frame time; updates run in the order they were
    // scheduled. Scheduling a target's update again replaces its callback.
    void scheduleUpdate(void* target, Callback callback, bool paused);
    void unscheduleUpdate(void* target);

    // A timer: first call after `delay` (then every `interval`; 0 means every frame), for
    // 1 + `repeat` calls in all, or forever with kRepeatForever. A frame longer than the
    // interval makes the timer catch up, calling it once per interval elapsed. Scheduling the
    // same key on the same target again changes its interval.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Runs the per-frame updates, then the timers. Callbacks may schedule and unschedule
    // anything, themselves included.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    std::vector<UpdateEntry*> updates_;
    std::vector<Timer*> timers_;
    std::vector<const void*> pausedTargets_;
    bool updating_ = false;
    void purgeDead();
};

}  // namespace ng
