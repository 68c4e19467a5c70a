#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestguard {

class ScratchFolder;

// One run of the built program, for the end-to-end tests: its exit status, its standard
// output split into lines and its standard error as text.
struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit normally (a crash)
    bool killed = false;  // ended by the test's SIGKILL
    std::vector<std::string> outLines;
    std::string errText;
};

// The locale the programs run in unless a test says otherwise: the game's own Chinese,
// whatever this machine's.
inline constexpr const char* kChineseSystem = "LANG=zh_CN.UTF-8";

// Runs NG_BINARY_DIR/nestguard with `args` (SDL's dummy video and audio drivers unless the
// environment chooses others) on a Chinese system and waits for it.
ProgramRun runProgram(const std::vector<std::string>& args);
// runProgram on a system of the locale settings `locale` (LANG, LANGUAGE, LC_ALL, LC_MESSAGES:
// "LANG=en_US.UTF-8"), none of this machine's.
ProgramRun runProgramOnSystem(const std::vector<std::string>& args,
                              const std::vector<std::string>& locale);

// When a test kills a run (SIGKILL): `delay` after the start, or, with `afterOutput`, `delay`
// after its standard output first holds that text. A run that ends before is not killed.
struct KillPlan {
    std::chrono::microseconds delay{0};
    std::string afterOutput;
};

// runProgram, killed as `plan` says.
ProgramRun runProgramKilled(const std::vector<std::string>& args, const KillPlan& plan);

// Runs another program of the checkout (`path`: a tool of the build folder or a script) with
// `args` and waits for it.
ProgramRun runTool(const std::string& path, const std::vector<std::string>& args);

// The arguments every game run in a test wants: the source tree's assets and a fresh profile
// file `profileName` in the test's `scratch` folder.
std::vector<std::string> gameArgs(const ScratchFolder& scratch, const std::string& profileName);

// `base` followed by `more`: a run's arguments built from parts.
std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more);

// A folder `name` in `scratch` with the source tree's assets (linked, not copied) but for the
// file `leftOut`, which the test writes there itself.
std::filesystem::path assetsWithout(const ScratchFolder& scratch, const std::string& name,
                                    const std::string& leftOut);

// A file's whole contents as bytes in a string; "" when it cannot be read.
std::string readWhole(const std::filesystem::path& path);

// The event lines of kind `name` (the "event" field) a run printed, parsed, in order.
std::vector<nlohmann::json> eventsOf(const ProgramRun& run, const std::string& name);

// The lines of standard error that hold `text`, in order.
std::vector<std::string> errLinesWith(const ProgramRun& run, const std::string& text);

// The longest frame in milliseconds from the summary line of a run with --stats; -1 when the
// run printed none.
double longestFrameMs(const ProgramRun& run);
// A frame this long is a stall, not a slow machine: the longest frame of an ordinary run is the
// loading scene's preloading, a tenth of a second, a quarter under the sanitizers.
constexpr double kStalledFrameMs = 3000;

}  // namespace nestguard
