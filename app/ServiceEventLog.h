#pragma once

namespace nestguard {

class RunStats;

// Turns what the engine's services tell their observers into event-log lines, while it lives:
// "scene" {name} for each scene that takes over the screen, "profile" {key, value} for each
// settings write, "sound" {name} for each music or effect played and "http" {url, tag} for each
// request sent; and it stamps every line with the number of the frame it was logged in. The
// engine itself writes no such line. One at a time: it clears the observers when it goes.
// With `stats`, it also tells them each frame's start and each scene change.
class ServiceEventLog {
public:
    explicit ServiceEventLog(RunStats* stats = nullptr);
    ~ServiceEventLog();
    ServiceEventLog(const ServiceEventLog&) = delete;
    ServiceEventLog& operator=(const ServiceEventLog&) = delete;
};

}  // namespace nestguard
