#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/RecordedTouch.h"

namespace ng {
class EventDispatcher;
}

namespace nestguard {

// Plays a touch recording back: before each frame the runner hands it the frame's number and
// it queues that frame's touches, in the order they were recorded, so they are delivered in
// the same frame as before. With the same seed and clock the run repeats the recorded one
// event for event.
class TouchReplayer {
public:
    // Reads a whole recording. Null (and a log line) when `path` is not a readable file. A broken
    // line is skipped with a log line naming it; so is a line whose frame is earlier than the
    // line before it (a recording only goes forward).
    static std::unique_ptr<TouchReplayer> load(const std::string& path);
    // The same from the text of a recording; `name` is used in log lines.
    static std::unique_ptr<TouchReplayer> fromText(const std::string& text,
                                                   const std::string& name);

    // Queues the touches recorded for `frame`. Frames are expected in increasing order;
    // touches of frames that were passed over are dropped.
    void queueFrame(long frame, ng::EventDispatcher& dispatcher);

    const std::vector<RecordedTouch>& getTouches() const { return touches_; }
    // True once every touch has been queued.
    bool isFinished() const { return next_ == touches_.size(); }

private:
    explicit TouchReplayer(std::vector<RecordedTouch> touches) : touches_(std::move(touches)) {}

    std::vector<RecordedTouch> touches_;
    std::size_t next_ = 0;
};

}  // namespace nestguard
