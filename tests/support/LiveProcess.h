#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nestguard {

// A program the test starts and talks to while it runs (a display server, a window manager,
// the game in a window): its standard output is read line by line as it comes, its standard
// error goes to a file. Ended (SIGTERM, then SIGKILL) when the object goes.
class LiveProcess {
public:
    // Starts `argv[0]` (looked up on the PATH) with `argv` and the test's environment plus
    // `env` ("NAME=value" each, overriding). `errPath`: where its standard error goes.
    LiveProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::filesystem::path& errPath);
    ~LiveProcess();
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line of its standard output; nullopt once it closed its output or when
    // `patience` passed first (a safety net: the caller waits for a line it knows will come).
    std::optional<std::string> nextLine(std::chrono::milliseconds patience);
    // Reads lines until one satisfies `wanted` and returns it; nullopt as for nextLine.
    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& wanted,
                                           std::chrono::milliseconds patience);
    // Every line read so far.
    const std::vector<std::string>& lines() const { return lines_; }
    // True once the process has ended (reaped here), with its exit status in `status`.
    bool hasEnded(int& status);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    bool reaped_ = false;
};

}  // namespace nestguard
