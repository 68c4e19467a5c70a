#pragma once

namespace ng {

// What a listener is handed along with the touch or key. A handler may stop propagation:
// listeners behind it in priority order then hear nothing of this event.
class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

}  // namespace ng
