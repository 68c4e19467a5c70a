#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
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
    struct UpdateEntry {
        void* target;
        Callback callback;
        bool paused;
        bool fresh;  // scheduled during the current update: runs from the next one
        bool dead = false;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        float interval;
        float delay;
        bool forever;
        std::uint64_t callsLeft;  // when not forever
        bool paused;
        bool fresh;
        bool dead = false;
        bool started = false;  // the first call (after the delay) has been made
        double elapsed = 0;    // since the last call, or since scheduling
    };
    using UpdateList = std::list<UpdateEntry>;
    using TimerList = std::list<Timer>;
    // A target's live entries, so that per-target work costs what that target has scheduled.
    struct TargetEntries {
        std::optional<UpdateList::iterator> update;
        std::vector<TimerList::iterator> timers;
    };

    TargetEntries* entriesOf(const void* target);
    const TargetEntries* entriesOf(const void* target) const;
    // Drops the target's record once it has no live entries.
    void forgetIfEmpty(const void* target);
    // Marks an entry dead. Outside `update` it also moves it into `doomed`, whose destruction,
    // once the caller's bookkeeping is done, deletes it with its callback.
    void discard(UpdateList::iterator entry, UpdateList& doomed);
    void discard(TimerList::iterator timer, TimerList& doomed);
    void setTargetPaused(const void* target, bool paused);
    void runTimer(Timer& timer, float dt);
    // Fires one call of `timer` standing for `dt`; false when the timer has ended.
    bool fire(Timer& timer, float dt);
    // After `update`: deletes the dead entries; the fresh ones become due.
    void purgeDead();

    // The order of the frame. Lists, so that entries stay put while callbacks add others, and
    // leave in constant time; entries removed during `update` stay listed, dead, until it ends.
    UpdateList updates_;
    TimerList timers_;
    std::unordered_map<const void*, TargetEntries> byTarget_;
    bool updating_ = false;
};

}  // namespace ng
