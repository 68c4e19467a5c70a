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
    // scheduled. Scheduling a target's update again replaces its callback and keeps its place.
    void scheduleUpdate(void* target, Callback callback, bool paused);
    void unscheduleUpdate(void* target);

    // A timer: first call after `delay`, or after one `interval` when `delay` is 0; then every
    // `interval` (0: every frame); 1 + `repeat` calls in all, or forever with kRepeatForever.
    // A frame longer than the interval makes the timer catch up, calling it once per interval
    // elapsed (an interval of 0 is called once per frame). `dt` of a call is the time it stands
    // for: the delay, the interval, or the frame time for an interval of 0. Scheduling the same
    // key on the same target again restarts that timer with the new callback, interval, repeat
    // and delay, keeping its place in the order.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // The target's update and all its timers.
    void unscheduleAllForTarget(void* target);
    // Every update and timer of every target.
    void unscheduleAll();

    // A paused target's update and timers neither run nor count time. New entries of a target
    // that already has paused ones start paused too.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    // True when the target has paused entries.
    bool isTargetPaused(const void* target) const;

    // Runs the per-frame updates, then the timers, each in the order scheduled. Callbacks may
    // schedule and unschedule anything, themselves included; what they schedule first runs in
    // the next frame.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    UpdateEntry* findUpdate(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target) const;
    void runTimer(Timer& timer, float dt);
    // Fires one call of `timer` standing for `dt`; false when the timer has ended.
    bool fire(Timer& timer, float dt);
    void purgeDead();

    std::vector<UpdateEntry*> updates_;
    std::vector<Timer*> timers_;
    // Entries replaced while `update` may be calling them; deleted once it returns.
    std::vector<UpdateEntry*> retiredUpdates_;
    std::vector<Timer*> retiredTimers_;
    bool updating_ = false;
};

}  // namespace ng
