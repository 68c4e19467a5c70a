/*
 * Merges an event's name, frame and fields into one JSON object for the sink.
 */
#include "engine/base/EventLog.h"
#include "engine/base/ServiceSlot.h"

namespace ng {

EventLog& EventLog::getInstance() {
    return ServiceSlot<EventLog>::current();
}

void EventLog::emit(const std::string& event, const Fields& fields) {
    if (!sink_) {
        return;
    }
    Fields line = Fields::object();
    line["event"] = event;
    line["frame"] = frame_;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            line[key] = value;
        }
    }
    // Indent -1 keeps the object on one line; replace substitutes invalid UTF-8 instead of
    // throwing.
    sink_(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace ng
