#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <utility>

namespace ng {

namespace {

// Slack of time comparisons: frame times summed in floating point count as having reached
// the boundary they add up to (6 frames of 1/60 s make 0.1 s).
constexpr double kTimeSlack = 1e-5;

// The slot of the live timer `key` among a target's timers, or their end.
template <typename Timers>
auto findKey(Timers& timers, const std::string& key) {
    return std::find_if(timers.begin(), timers.end(),
                        [&key](const auto& timer) { return timer->key == key; });
}

// Moves the dead entries of `live` into `doomed`; the others are due from now on.
template <typename List>
void sortOutDead(List& live, List& doomed) {
    for (auto entry = live.begin(); entry != live.end();) {
        auto next = std::next(entry);
        if (entry->dead) {
            doomed.splice(doomed.end(), live, entry);
        } else {
            entry->fresh = false;
        }
        entry = next;
    }
}

}  // namespace

Scheduler::~Scheduler() {
    updating_ = false;
    unscheduleAll();
}

// --- Bookkeeping ---

Scheduler::TargetEntries* Scheduler::entriesOf(const void* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &it->second;
}

const Scheduler::TargetEntries* Scheduler::entriesOf(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &it->second;
}

void Scheduler::forgetIfEmpty(const void* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end() && !it->second.update && it->second.timers.empty()) {
        byTarget_.erase(it);
    }
}

void Scheduler::discard(UpdateList::iterator entry, UpdateList& doomed) {
    entry->dead = true;
    if (!updating_) {
        doomed.splice(doomed.end(), updates_, entry);
    }
}

void Scheduler::discard(TimerList::iterator timer, TimerList& doomed) {
    timer->dead = true;
    if (!updating_) {
        doomed.splice(doomed.end(), timers_, timer);
    }
}

// --- Per-frame updates ---

void Scheduler::scheduleUpdate(void* target, Callback callback, bool paused) {
    paused = paused || isTargetPaused(target);
    UpdateList doomed;
    TargetEntries& entries = byTarget_[target];
    // In the place of the entry it replaces, or last.
    auto place = entries.update.value_or(updates_.end());
    auto entry =
        updates_.insert(place, UpdateEntry{target, std::move(callback), paused, updating_});
    if (entries.update) {
        // The old callback may be running right now: discarding only marks it dead then.
        discard(*entries.update, doomed);
    }
    entries.update = entry;
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntries* entries = entriesOf(target);
    if (entries == nullptr || !entries->update) {
        return;
    }
    UpdateList doomed;
    discard(*std::exchange(entries->update, std::nullopt), doomed);
    forgetIfEmpty(target);
}

// --- Timers ---

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    paused = paused || isTargetPaused(target);
    TimerList doomed;
    TargetEntries& entries = byTarget_[target];
    auto slot = findKey(entries.timers, key);
    auto place = slot == entries.timers.end() ? timers_.end() : *slot;
    auto timer =
        timers_.insert(place, Timer{target, key, std::move(callback), std::max(interval, 0.0f),
                                    std::max(delay, 0.0f), repeat == kRepeatForever,
                                    std::uint64_t{repeat} + 1, paused, updating_});
    if (slot == entries.timers.end()) {
        entries.timers.push_back(timer);
        return;
    }
    discard(std::exchange(*slot, timer), doomed);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntries* entries = entriesOf(target);
    if (entries == nullptr) {
        return;
    }
    auto slot = findKey(entries->timers, key);
    if (slot == entries->timers.end()) {
        return;
    }
    TimerList doomed;
    discard(*slot, doomed);
    entries->timers.erase(slot);
    forgetIfEmpty(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    return entries != nullptr && findKey(entries->timers, key) != entries->timers.end();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    UpdateList doomedUpdates;
    TimerList doomedTimers;
    auto record = byTarget_.extract(target);
    if (record.empty()) {
        return;
    }
    TargetEntries& entries = record.mapped();
    if (entries.update) {
        discard(*entries.update, doomedUpdates);
    }
    for (TimerList::iterator timer : entries.timers) {
        discard(timer, doomedTimers);
    }
}

void Scheduler::unscheduleAll() {
    UpdateList doomedUpdates;
    TimerList doomedTimers;
    byTarget_.clear();
    for (UpdateEntry& entry : updates_) {
        entry.dead = true;
    }
    for (Timer& timer : timers_) {
        timer.dead = true;
    }
    if (!updating_) {
        doomedUpdates.splice(doomedUpdates.end(), updates_);
        doomedTimers.splice(doomedTimers.end(), timers_);
    }
}

// --- Pausing ---

void Scheduler::setTargetPaused(const void* target, bool paused) {
    TargetEntries* entries = entriesOf(target);
    if (entries == nullptr) {
        return;
    }
    if (entries->update) {
        (*entries->update)->paused = paused;
    }
    for (TimerList::iterator timer : entries->timers) {
        timer->paused = paused;
    }
}

void Scheduler::pauseTarget(void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    setTargetPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    if (entries == nullptr) {
        return false;
    }
    return (entries->update && (*entries->update)->paused) ||
           std::any_of(entries->timers.begin(), entries->timers.end(),
                       [](TimerList::iterator timer) { return timer->paused; });
}

// --- The frame ---

void Scheduler::update(float dt) {
    if (updating_) {
        return;  // re-entered from a callback: the outer update goes on
    }
    dt = std::max(dt, 0.0f);
    updating_ = true;
    // Nothing leaves the lists while this runs; what callbacks add is fresh, and skipped.
    for (UpdateEntry& entry : updates_) {
        if (!entry.dead && !entry.paused && !entry.fresh) {
            entry.callback(dt);
        }
    }
    for (Timer& timer : timers_) {
        if (!timer.dead && !timer.paused && !timer.fresh) {
            runTimer(timer, dt);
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
    // Ended before the call, so that a callback scheduling its own key again gets a fresh
    // timer instead of one about to end. Inside `update` this only marks it dead.
    if (!timer.forever && --timer.callsLeft == 0) {
        unschedule(timer.key, timer.target);
    }
    timer.callback(dt);
    return !timer.dead && !timer.paused;
}

void Scheduler::purgeDead() {
    UpdateList doomedUpdates;
    TimerList doomedTimers;
    sortOutDead(updates_, doomedUpdates);
    sortOutDead(timers_, doomedTimers);
}

}  // namespace ng
