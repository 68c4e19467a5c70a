/*
 * Opens a text file, writes a header and then adds a line for each touch the dispatcher reports.
 * The constructor takes an already opened file and owns it until the destructor closes it. The
 * observer captures this object and the dispatcher is held by reference, so the dispatcher must
 * outlive the recorder.
 */
#include "app/TouchRecorder.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace nestguard {

namespace {
constexpr const char* kHeader = "# nestguard touches: frame phase id x y (design points)\n";
}

std::unique_ptr<TouchRecorder> TouchRecorder::open(const std::string& path,
                                                   ng::EventDispatcher& dispatcher) {
    // Mode "w" empties an existing recording at this path.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        ng::log("TouchRecorder: cannot write the touch recording %s", path.c_str());
        return nullptr;
    }
    std::fputs(kHeader, file);
    std::fflush(file);
    return std::unique_ptr<TouchRecorder>(new TouchRecorder(file, dispatcher));
}

TouchRecorder::TouchRecorder(std::FILE* file, ng::EventDispatcher& dispatcher)
    : file_(file), dispatcher_(dispatcher) {
    // Delivery happens inside the frame, after the Director has counted it.
    dispatcher_.setTouchObserver([this](ng::TouchPhase phase, int id, ng::Vec2 location) {
        write({ng::Director::getInstance()->getFrameCount(), phase, id, location});
    });
}

TouchRecorder::~TouchRecorder() {
    // Detached before the file closes, so a later touch cannot be written to a closed file.
    dispatcher_.setTouchObserver(nullptr);
    if (std::fclose(file_) != 0) {
        ng::log("TouchRecorder: the touch recording may be incomplete");
    }
}

void TouchRecorder::write(const RecordedTouch& touch) {
    std::string line = formatRecordedTouch(touch);
    line += '\n';
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        // A failed touch is not counted: after 4 written touches a failure names touch 5, and so
        // does the next one.
        ng::log("TouchRecorder: cannot write touch %ld to the recording", touchCount_ + 1);
        return;
    }
    ++touchCount_;
}

}  // namespace nestguard
