/*
 * Times frames by the gaps between successive frame starts: frameStarted closes the frame before
 * it, and finish closes the last one, so finish belongs after the final frame. Scene changes are
 * logged as they happen and also kept in a list. Times come from one steady clock, so setting the
 * wall clock does not disturb them.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace nestguard {

namespace {

double millisecondsBetween(RunStats::Clock::time_point from, RunStats::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The most resident memory the process has held so far, in megabytes.
long peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

RunStats::RunStats(Clock::time_point programStart) : programStart_(programStart) {}

void RunStats::frameStarted(long frame) {
    const Clock::time_point now = Clock::now();
    if (frames_ == 0) {
        startupMs_ = millisecondsBetween(programStart_, now);
    } else {
        // Closes the previous frame while currentFrame_ and frameStart_ still describe it; they
        // are overwritten below.
        closeFrame(now);
    }
    ++frames_;
    currentFrame_ = frame;
    frameStart_ = now;
}

void RunStats::closeFrame(Clock::time_point now) {
    const double ms = millisecondsBetween(frameStart_, now);
    // Strictly greater, so the earlier frame wins a tie: 16, 20 and 20 ms in frames 1 to 3 report
    // frame 2.
    if (ms > longestMs_) {
        longestMs_ = ms;
        longestFrame_ = currentFrame_;
    }
}

void RunStats::sceneEntered(const std::string& name) {
    const std::size_t live = ng::Ref::liveCount();
    sceneChanges_.emplace_back(name, live);
    ng::log("stats: scene %s, live objects %zu, at %.1f ms", name.c_str(), live,
            millisecondsBetween(programStart_, Clock::now()));
}

void RunStats::finish() {
    // Without a started frame, frameStart_ holds no real time to measure from.
    if (frames_ > 0) {
        closeFrame(Clock::now());
    }
    ng::log(
        "stats: frames %ld, longest frame %.2f ms (frame %ld), start-up %.1f ms, live "
        "objects %zu, peak resident memory %ld MB",
        frames_, longestMs_, longestFrame_, startupMs_, ng::Ref::liveCount(),
        peakResidentMegabytes());
}

}  // namespace nestguard
