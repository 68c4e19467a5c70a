#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/RecordedTouch.h"

namespace ng {
class EventDispatcher;
}

namespace nestguard {

// Writes every touch the dispatcher delivers to a recording file, one line each with the
// frame it was delivered in (the format of RecordedTouch), whoever queued it: a mouse, a
// finger, the autoplayer. While it lives it is the dispatcher's touch observer. Each line is
// flushed at once, so a run that crashes leaves the touches that led up to it.
class TouchRecorder {
public:
    // Null (and a log line) when `path` cannot be written.
    static std::unique_ptr<TouchRecorder> open(const std::string& path,
                                               ng::EventDispatcher& dispatcher);
    ~TouchRecorder();
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    // Touches written so far.
    long getTouchCount() const { return touchCount_; }

private:
    TouchRecorder(std::FILE* file, ng::EventDispatcher& dispatcher);
    void write(const RecordedTouch& touch);

    std::FILE* file_;
    ng::EventDispatcher& dispatcher_;
    long touchCount_ = 0;
};

}  // namespace nestguard
