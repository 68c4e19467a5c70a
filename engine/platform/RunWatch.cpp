/*
 * Decides when a run ends from the frame count, the event log and the Director. The log's sink
 * calls onLine, which sets sawUntilEvent_ once and for good; isOver only reads state, so asking
 * repeatedly changes nothing.
 */
#include "engine/platform/RunWatch.h"

#include <nlohmann/json.hpp>

#include "engine/base/EventLog.h"
#include "engine/director/Director.h"

namespace ng {

RunWatch::RunWatch(Limits limits, Printer print)
    : limits_(std::move(limits)), print_(std::move(print)) {
    ownsSink_ = print_ || !limits_.untilEvent.empty();
    if (ownsSink_) {
        EventLog::getInstance().setSink([this](const std::string& line) { onLine(line); });
    }
}

RunWatch::~RunWatch() {
    if (ownsSink_) {
        EventLog::getInstance().setSink(nullptr);
    }
}

void RunWatch::onLine(const std::string& line) {
    if (print_) {
        print_(line);
    }
    if (!sawUntilEvent_ && !limits_.untilEvent.empty()) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which fails
        // the is_object test.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        sawUntilEvent_ = parsed.is_object() && parsed.value("event", "") == limits_.untilEvent;
    }
}

bool RunWatch::isOver() const {
    bool framesDone = limits_.frames > 0 && framesRun_ >= limits_.frames;
    return framesDone || sawUntilEvent_ || Director::getInstance()->isEnding();
}

}  // namespace ng
