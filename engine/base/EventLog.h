#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ng {

// The JSON-lines record of notable events that headless runs print on standard output, one
// object per line: {"event": name, "frame": n, ...fields in the order given}. Off until a sink
// is set, so windowed play and tests pay nothing for it.
class EventLog {
public:
    using Fields = nlohmann::ordered_json;
    using Sink = std::function<void(const std::string& line)>;

    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static EventLog& getInstance();

    void setSink(Sink sink) { sink_ = std::move(sink); }
    bool enabled() const { return static_cast<bool>(sink_); }
    // Frames since the program started; the first frame is 1.
    void setFrame(long frame) { frame_ = frame; }
    long frame() const { return frame_; }

    // `fields` must be a JSON object (or null for none).
    void emit(const std::string& event, const Fields& fields = Fields::object());

private:
    Sink sink_;
    long frame_ = 0;
};

}  // namespace ng
