// The built program in a real window, a few seconds of the splash, a battle the bot plays and
// the gallery, with the program's own choice of renderer and with each one SDL offers. The
// window is Xvfb's: no GPU is needed (Xvfb's OpenGL is drawn by the CPU).

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// Three seconds at 60 frames a second.
constexpr const char* kFrames = "180";

// xvfb-run on the PATH, or "" when there is none.
std::string xvfbRun() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir) / "xvfb-run";
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

// "" (the program chooses) and the renderers SDL was built with.
std::vector<std::string> renderers() {
    std::vector<std::string> names{""};
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0) {
            names.emplace_back(info.name);
        }
    }
    return names;
}

struct Screen {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const Screen kScreens[] = {
    {"Splash", {}},
    {"Battle", {"--level", "30", "--autoplay"}},
    {"Gallery", {"--gallery"}},
};

struct WindowRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string errText;
};

// The program with `args` in a window of its own Xvfb, drawn by `renderer` ("": its choice).
WindowRun runInWindow(const ScratchFolder& scratch, const std::string& renderer,
                      const std::vector<std::string>& args) {
    std::filesystem::path errPath = scratch / "window.err";
    // Each test process starts its search for a free display elsewhere, so that window tests
    // running side by side do not race for one.
    std::string display = std::to_string(100 + getpid() % 20000);
    std::string command = "timeout -k 5 240 " + xvfbRun() + " -a -n " + display +
                          " -s '-screen 0 1280x800x24' env -u SDL_RENDER_DRIVER" +
                          " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy"
                          // In the sanitizer build: the window's graphics libraries, loaded and
                          // let go at run time, leave allocations the leak checker cannot even
                          // name. The program's own leaks are the headless tests' to find.
                          " ASAN_OPTIONS=detect_leaks=0";
    if (!renderer.empty()) {
        command += " SDL_RENDER_DRIVER=" + renderer;
    }
    command += " " NG_BINARY_DIR "/nestguard";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " > /dev/null 2> '" + errPath.string() + "'";
    WindowRun run;
    int status = std::system(command.c_str());
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    run.errText = text.str();
    return run;
}

class WindowTest : public testing::TestWithParam<std::tuple<std::string, Screen>> {};

TEST_P(WindowTest, RunsAFewSecondsAndEnds) {
    if (xvfbRun().empty()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs xvfb and xauth): "
                        "the program is not run in a window";
    }
    const auto& [renderer, screen] = GetParam();
    ScratchFolder scratch;
    std::vector<std::string> args =
        gameArgs(scratch, std::string("window_") + screen.name + ".json");
    args.insert(args.end(), {"--frames", kFrames});
    args.insert(args.end(), screen.args.begin(), screen.args.end());
    WindowRun run = runInWindow(scratch, renderer, args);
    EXPECT_EQ(run.exitStatus, 0) << run.errText;
    // Xvfb's OpenGL is drawn by the CPU, so left to itself the program draws in software.
    std::string drawing = renderer.empty() ? "software" : renderer;
    EXPECT_NE(run.errText.find("SDL's " + drawing + " renderer draws the window"),
              std::string::npos)
        << run.errText;
}

std::string nameOf(const testing::TestParamInfo<WindowTest::ParamType>& info) {
    const auto& [renderer, screen] = info.param;
    return (renderer.empty() ? std::string("Default") : renderer) + screen.name;
}

INSTANTIATE_TEST_SUITE_P(EveryRenderer, WindowTest,
                         testing::Combine(testing::ValuesIn(renderers()),
                                          testing::ValuesIn(kScreens)),
                         nameOf);

}  // namespace

}  // namespace nestguard
