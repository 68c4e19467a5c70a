/*
 * Parses a recording into a list of touches, then plays it by walking that list once with a single
 * cursor. Parsing keeps the frames from ever decreasing, and playback relies on that order: the
 * cursor only moves forward, so asking for the same frame twice queues nothing the second time.
 */
#include "app/TouchReplayer.h"

#include <optional>

#include "app/LineFields.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/store/FileUtils.h"

namespace nestguard {

std::unique_ptr<TouchReplayer> TouchReplayer::load(const std::string& path) {
    // Only a regular file: a folder would read as an empty recording.
    std::optional<std::vector<unsigned char>> bytes = ng::FileUtils::readFile(path);
    if (!bytes) {
        ng::log("TouchReplayer: cannot read the touch recording %s", path.c_str());
        return nullptr;
    }
    return fromText(std::string(bytes->begin(), bytes->end()), path);
}

std::unique_ptr<TouchReplayer> TouchReplayer::fromText(const std::string& text,
                                                       const std::string& name) {
    std::vector<RecordedTouch> touches;
    readStatedLines(text, [&](long number, const std::string& line) {
        std::optional<RecordedTouch> touch = parseRecordedTouch(line);
        if (!touch) {
            ng::log("TouchReplayer: %s line %ld is not a touch; skipped", name.c_str(), number);
        } else if (!touches.empty() && touch->frame < touches.back().frame) {
            ng::log("TouchReplayer: %s line %ld goes back to frame %ld; skipped", name.c_str(),
                    number, touch->frame);
        } else {
            touches.push_back(*touch);
        }
        return true;
    });
    return std::unique_ptr<TouchReplayer>(new TouchReplayer(std::move(touches)));
}

void TouchReplayer::queueFrame(long frame, ng::EventDispatcher& dispatcher) {
    // Without this the cursor would stay stuck on a passed-over touch and the loop below would
    // never match again.
    while (next_ < touches_.size() && touches_[next_].frame < frame) {
        ++next_;
    }
    for (; next_ < touches_.size() && touches_[next_].frame == frame; ++next_) {
        const RecordedTouch& touch = touches_[next_];
        dispatcher.queueTouch(touch.phase, touch.id, touch.location);
    }
}

}  // namespace nestguard
