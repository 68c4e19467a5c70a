#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace nestguard {

// The figures of one run that `--stats` prints on standard error: at each scene change the
// engine objects alive just then and the time since the program started ("stats: scene NAME,
// live objects N, at T ms"; headless, where frames do not wait for the clock, the time to the
// home screen is the start-up's own work), and at the end one
// summary line with the frames run, the longest frame (the time from the start of a frame to
// the start of the next, or to the end of the run; headless that is the frame's own work, in a
// window it includes the wait for the display), the time from the start of the program to
// its first frame, the objects still alive and the peak resident memory.
class RunStats {
public:
    using Clock = std::chrono::steady_clock;

    // `programStart`: when the program began, for the start-up figure.
    explicit RunStats(Clock::time_point programStart = Clock::now());

    // The Director began frame `frame`.
    void frameStarted(long frame);
    // A scene took over the screen; logs the live objects now.
    void sceneEntered(const std::string& name);
    // The run is over: closes the last frame and logs the summary line.
    void finish();

    long frames() const { return frames_; }
    // Each scene change so far: the scene's name and the objects alive as it took over.
    const std::vector<std::pair<std::string, std::size_t>>& sceneChanges() const {
        return sceneChanges_;
    }
    // Milliseconds; 0 before the second frame starts or `finish` is called.
    double longestFrameMs() const { return longestMs_; }

private:
    void closeFrame(Clock::time_point now);

    Clock::time_point programStart_;
    Clock::time_point frameStart_;
    double startupMs_ = 0;
    long frames_ = 0;
    long currentFrame_ = 0;
    double longestMs_ = 0;
    long longestFrame_ = 0;
    std::vector<std::pair<std::string, std::size_t>> sceneChanges_;
};

}  // namespace nestguard
