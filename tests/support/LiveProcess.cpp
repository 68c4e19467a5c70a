/*
 * Runs a child program and reads its output while it is still running. The constructor spawns it
 * with stdout on a pipe and stderr in a file; nextLine gathers pipe data in pending_ and cuts
 * lines from it, and waitForLine repeats that until a line fits. The destructor ends the child if
 * need be and reaps it.
 */
#include "support/LiveProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace nestguard {

namespace {

// Overrides win by name, the part before the first '='. Given LANG=C, an inherited LANG=en_US is
// left out and LANG=C goes at the end.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** entry = ::environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool overridden = false;
        for (const std::string& o : overrides) {
            overridden = overridden || o.substr(0, o.find('=')) == name;
        }
        if (!overridden) {
            env.push_back(text);
        }
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive them unchanged. The
// closing null ends the array for posix_spawnp.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

LiveProcess::LiveProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::filesystem::path& errPath) {
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the copy that dup2 puts on stdout does not
    // carry the flag and stays open.
    if (argv.empty() || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = environmentWith(env);
    std::vector<char*> argPointers = pointersTo(args);
    std::vector<char*> envPointers = pointersTo(environment);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0].c_str(), &files, nullptr, argPointers.data(),
                               envPointers.data());
    // The parent's write end is closed next; if it stayed open, reading would never reach end of
    // file after the child exits.
    posix_spawn_file_actions_destroy(&files);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return;
    }
    pid_ = pid;
    out_ = pipeEnds[0];
}

LiveProcess::~LiveProcess() {
    int status = 0;
    if (pid_ > 0 && !hasEnded(status)) {
        ::kill(pid_, SIGTERM);
        // A process that ignores SIGTERM for half a second is made to go.
        for (int i = 0; i < 50 && !hasEnded(status); ++i) {
            ::usleep(10000);
        }
        if (!hasEnded(status)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    if (out_ >= 0) {
        ::close(out_);
    }
}

// Does not block. waitpid reports a child once, so reaped_ keeps the pid, which the system may
// give out again, from being waited for or signalled later.
bool LiveProcess::hasEnded(int& status) {
    if (reaped_) {
        return true;
    }
    reaped_ = pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_;
    return reaped_;
}

std::optional<std::string> LiveProcess::nextLine(std::chrono::milliseconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (out_ >= 0) {
        // Looked at before the clock, so a buffered line is returned even with zero patience. From
        // "a\nb" it returns "a" and leaves "b" waiting for its newline.
        if (std::size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            lines_.push_back(line);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{out_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

std::optional<std::string> LiveProcess::waitForLine(
    const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        // The calls share one deadline: of 1000 ms, an unwanted line after 300 ms leaves 700. Once
        // time is up the wait is zero, which still goes through buffered lines.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::optional<std::string> line = nextLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line || wanted(*line)) {
            return line;
        }
    }
}

}  // namespace nestguard
