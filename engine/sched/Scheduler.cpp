#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ng {

namespace {

// Slack of time comparisons: frame times summed in floating point count as having reached
// the boundary they add up to (6 frames of 1/60 s make 0.1 s).
constexpr double kTimeSlack = 1e-5;

}  // namespace

struct Scheduler::UpdateEntry {
    void* target;
    Callback callback;
    bool paused;
    bool dead = false;
    bool fresh;  // scheduled during the current update: runs from the next one
};

struct Scheduler::Timer {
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

Scheduler::~Scheduler() {
    updating_ = false;
    unscheduleAll();
}

// --- Per-frame updates ---

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    for (UpdateEntry* entry : updates_) {
        if (!entry->dead && entry->target == target) {
            return entry;
        }
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(void* target, Callback callback, bool paused) {
    auto* entry = new UpdateEntry{target, std::move(callback), paused || isTargetPaused(target),
                                  false, updating_};
    auto slot = std::find(updates_.begin(), updates_.end(), findUpdate(target));
    if (slot == updates_.end()) {
        updates_.push_back(entry);
        return;
    }
    // The old callback may be running right now: retire it rather than delete it.
    (*slot)->dead = true;
    retiredUpdates_.push_back(*slot);
    *slot = entry;
    if (!updating_) {
        purgeDead();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->dead = true;
        if (!updating_) {
            purgeDead();
        }
    }
}

// --- Timers ---

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (Timer* timer : timers_) {
        if (!timer->dead && timer->target == target && timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    auto* timer = new Timer{target,
                            key,
                            std::move(callback),
                            std::max(interval, 0.0f),
                            std::max(delay, 0.0f),
                            repeat == kRepeatForever,
                            std::uint64_t{repeat} + 1,
                            paused || isTargetPaused(target),
                            updating_};
    auto slot = std::find(timers_.begin(), timers_.end(), findTimer(key, target));
    if (slot == timers_.end()) {
        timers_.push_back(timer);
        return;
    }
    (*slot)->dead = true;
    retiredTimers_.push_back(*slot);
    *slot = timer;
    if (!updating_) {
        purgeDead();
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->dead = true;
        if (!updating_) {
            purgeDead();
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->dead = true;
        }
    }
    for (Timer* timer : timers_) {
        if (timer->target == target) {
            timer->dead = true;
        }
    }
    if (!updating_) {
        purgeDead();
    }
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry* entry : updates_) {
        entry->dead = true;
    }
    for (Timer* timer : timers_) {
        timer->dead = true;
    }
    if (!updating_) {
        purgeDead();
    }
}

// --- Pausing ---

void Scheduler::pauseTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->paused = true;
        }
    }
    for (Timer* timer : timers_) {
        if (timer->target == target) {
            timer->paused = true;
        }
    }
}

void Scheduler::resumeTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->paused = false;
        }
    }
    for (Timer* timer : timers_) {
        if (timer->target == target) {
            timer->paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const UpdateEntry* e) {
                           return !e->dead && e->target == target && e->paused;
                       }) ||
           std::any_of(timers_.begin(), timers_.end(), [target](const Timer* t) {
               return !t->dead && t->target == target && t->paused;
           });
}

// --- The frame ---

void Scheduler::update(float dt) {
    if (updating_) {
        return;  // re-entered from a callback: the outer update goes on
    }
    dt = std::max(dt, 0.0f);
    updating_ = true;
    // Indexed: callbacks may append entries (fresh ones, skipped) while this runs.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* entry = updates_[i];
        if (!entry->dead && !entry->paused && !entry->fresh) {
            entry->callback(dt);
        }
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* timer = timers_[i];
        if (!timer->dead && !timer->paused && !timer->fresh) {
            runTimer(*timer, dt);
        }
    }
    updating_ = false;
    purgeDead();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.started && timer.interval <= 0) {
        // Every frame, standing for the frame's time.
        auto frame = static_cast<float>(std::exchange(timer.elapsed, 0.0));
        fire(timer, frame);
        return;
    }
    // Catch-up: one call per period that this frame completed.
    for (;;) {
        float period = !timer.started && timer.delay > 0 ? timer.delay : timer.interval;
        if (period <= 0) {
            // First call of a per-frame timer without delay: this frame.
            fire(timer, static_cast<float>(std::exchange(timer.elapsed, 0.0)));
            return;
        }
        if (timer.elapsed < period - kTimeSlack) {
            return;
        }
        timer.elapsed = std::max(timer.elapsed - period, 0.0);
        if (!fire(timer, period)) {
            return;
        }
        if (timer.interval <= 0) {
            // The delay is over; the per-frame calls start with the next frame.
            timer.elapsed = 0;
            return;
        }
    }
}

bool Scheduler::fire(Timer& timer, float dt) {
    timer.started = true;
    // Decided before the call, so that a callback scheduling its own key again gets a fresh
    // timer instead of one about to end.
    if (!timer.forever && --timer.callsLeft == 0) {
        timer.dead = true;
    }
    // The timer is not deleted while its callback runs: removals only mark it dead.
    timer.callback(dt);
    return !timer.dead && !timer.paused;
}

void Scheduler::purgeDead() {
    std::erase_if(updates_, [](UpdateEntry* entry) {
        if (entry->dead) {
            delete entry;
            return true;
        }
        entry->fresh = false;
        return false;
    });
    std::erase_if(timers_, [](Timer* timer) {
        if (timer->dead) {
            delete timer;
            return true;
        }
        timer->fresh = false;
        return false;
    });
    for (UpdateEntry* entry : retiredUpdates_) {
        delete entry;
    }
    retiredUpdates_.clear();
    for (Timer* timer : retiredTimers_) {
        delete timer;
    }
    retiredTimers_.clear();
}

}  // namespace ng
