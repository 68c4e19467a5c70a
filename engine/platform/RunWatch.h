#pragma once

#include <functional>
#include <string>

namespace ng {

// When a run is over, shared by the runners: after a number of frames, at the first event
// of a kind in the event log, or when the Director is asked to end. While it lives it owns
// the event log's sink, forwarding each line to `print` (if any).
class RunWatch {
public:
    struct Limits {
        // Frames to run; 0: no limit.
        long frames = 0;
        // End after the frame in which the first event of this kind was logged; "": never.
        std::string untilEvent;
    };
    using Printer = std::function<void(const std::string& line)>;

    // Installs the event log's sink when there is anything to print or to watch for.
    RunWatch(Limits limits, Printer print);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // The runner finished one frame.
    void frameDone() { ++framesRun_; }
    long framesRun() const { return framesRun_; }
    // True once the run should stop: checked after each frame.
    bool isOver() const;
    bool sawUntilEvent() const { return sawUntilEvent_; }
    const Limits& limits() const { return limits_; }

private:
    void onLine(const std::string& line);

    Limits limits_;
    Printer print_;
    long framesRun_ = 0;
    bool sawUntilEvent_ = false;
    bool ownsSink_ = false;
};

}  // namespace ng
