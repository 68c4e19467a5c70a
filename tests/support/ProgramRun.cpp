/*
 * Starts a program as a child process with its two output streams sent to scratch files, waits for
 * it to end or kills it on a plan, and gathers the result into a ProgramRun. The run functions
 * differ only in the program, plan and locale they hand to spawnProgram, which does the work.
 * Other helpers prepare arguments and asset folders before a run, or pick events, error lines and
 * frame times out of a finished one.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// An empty line in the middle is kept and a final newline adds none: "a\n\nb\n" gives "a", "" and
// "b". Text after the last newline still counts as a line, so output cut off by a kill can end in
// a partial one.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Only the top level is linked, so `leftOut` must be a name directly under assets; a nested path
// matches nothing. A linked subfolder is the source tree's own, and writing into it would change
// the checkout. `name` must be new in `scratch`, as creating a link that already exists throws.
std::filesystem::path assetsWithout(const ScratchFolder& scratch, const std::string& name,
                                    const std::string& leftOut) {
    namespace fs = std::filesystem;
    const fs::path source = NG_SOURCE_DIR "/assets";
    const fs::path assets = scratch / name;
    fs::create_directories(assets);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (entry.path().filename() != leftOut) {
            fs::create_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    return assets;
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

namespace {

// Polls `pid` until it ends or `plan` says to kill it; the wait status.
int waitOrKill(pid_t pid, const KillPlan& plan, const std::filesystem::path& outPath,
               bool& killed) {
    using Clock = std::chrono::steady_clock;
    // Empty until the moment to kill is known. Without a text to wait for, the clock starts here,
    // just after the spawn.
    std::optional<Clock::time_point> killAt;
    if (plan.afterOutput.empty()) {
        killAt = Clock::now() + plan.delay;
    }
    int status = 0;
    std::uintmax_t outputSeen = 0;
    // WNOHANG makes waitpid return 0 while the child still runs. Once it has ended, this same call
    // reaps it and fills in `status`, so the loop ends with no second wait.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        std::error_code error;
        const std::uintmax_t output = std::filesystem::file_size(outPath, error);
        // The file is read again only when its size has changed, and no longer once the kill time
        // is set. The whole file is searched rather than the new part, so a text that arrives in
        // two writes is still found.
        if (!killAt && !error && output != outputSeen) {
            outputSeen = output;
            if (readWhole(outPath).find(plan.afterOutput) != std::string::npos) {
                killAt = Clock::now() + plan.delay;
            }
        }
        if (killAt && Clock::now() >= *killAt) {
            ::kill(pid, SIGKILL);
            // The child has not been reaped yet, so the pid still belongs to it when the signal
            // goes out. The blocking wait then collects it and replaces `status` with the one from
            // its end.
            killed = true;
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return status;
}

// This process's environment with the locale settings `locale` ("LANG=en_US.UTF-8", ...) in
// place of this machine's.
std::vector<std::string> environmentWith(const std::vector<std::string>& locale) {
    std::vector<std::string> entries;
    for (char** entry = ::environ; *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        // The "=" is part of each prefix, so "LANG=" does not cover "LANGUAGE=", which needs its
        // own test. Other settings, such as LC_CTYPE, pass through unchanged.
        bool language = text.starts_with("LANG=") || text.starts_with("LANGUAGE=") ||
                        text.starts_with("LC_ALL=") || text.starts_with("LC_MESSAGES=");
        if (!language) {
            entries.emplace_back(text);
        }
    }
    entries.insert(entries.end(), locale.begin(), locale.end());
    return entries;
}

// With a null `plan` it simply blocks until the child ends. `program` is taken by value because
// argv needs a writable pointer to its characters.
ProgramRun spawnProgram(std::string program, const std::vector<std::string>& args,
                        const KillPlan* plan,
                        const std::vector<std::string>& locale = {kChineseSystem}) {
    // The final 0 keeps a value that is already set. Both calls must come before environmentWith,
    // which copies this process's environment for the child.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> environment = environmentWith(locale);
    std::vector<char*> envp;
    // envp holds pointers into these strings, so `environment` must not change from here until the
    // spawn.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // The folder goes when this function returns, so both streams are read into `run` before that.
    // Files also let waitOrKill look at the output while the child is still writing, and no full
    // pipe can block it.
    ScratchFolder streams;
    std::filesystem::path outPath = streams / "out";
    std::filesystem::path errPath = streams / "err";

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // A failed start leaves exitStatus at -1 and `killed` false, with the reason in errText.
    if (spawned != 0) {
        run.errText = "cannot start " + program;
        return run;
    }
    int status = 0;
    if (plan != nullptr) {
        status = waitOrKill(pid, *plan, outPath, run.killed);
    } else {
        ::waitpid(pid, &status, 0);
    }
    // An exit with code 3 gives 3; an end by any signal, the planned SIGKILL included, gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.outLines = splitLines(readWhole(outPath));
    run.errText = readWhole(errPath);
    return run;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& args) {
    return spawnProgram(NG_BINARY_DIR "/nestguard", args, nullptr);
}

ProgramRun runProgramOnSystem(const std::vector<std::string>& args,
                              const std::vector<std::string>& locale) {
    return spawnProgram(NG_BINARY_DIR "/nestguard", args, nullptr, locale);
}

ProgramRun runProgramKilled(const std::vector<std::string>& args, const KillPlan& plan) {
    return spawnProgram(NG_BINARY_DIR "/nestguard", args, &plan);
}

ProgramRun runTool(const std::string& path, const std::vector<std::string>& args) {
    return spawnProgram(path, args, nullptr);
}

// The old profile is deleted on each call. A second run that should continue from the first one's
// profile must reuse the returned arguments, not ask for them again.
std::vector<std::string> gameArgs(const ScratchFolder& scratch, const std::string& profileName) {
    std::filesystem::path profile = scratch / profileName;
    std::filesystem::remove(profile);
    return {"--assets", NG_SOURCE_DIR "/assets", "--profile", profile.string()};
}

std::vector<nlohmann::json> eventsOf(const ProgramRun& run, const std::string& name) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : run.outLines) {
        // With exceptions off, a line that is not JSON parses to a discarded value, which is no
        // object, so ordinary log lines are skipped.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == name) {
            events.push_back(event);
        }
    }
    return events;
}

std::vector<std::string> errLinesWith(const ProgramRun& run, const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(run.errText)) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

double longestFrameMs(const ProgramRun& run) {
    const std::string label = ", longest frame ";
    for (const std::string& line : errLinesWith(run, "stats: frames ")) {
        if (std::size_t at = line.find(label); at != std::string::npos) {
            // stod stops at the first character that is not part of the number: "longest frame
            // 16.5 ms" gives 16.5.
            return std::stod(line.substr(at + label.size()));
        }
    }
    return -1;
}

}  // namespace nestguard
