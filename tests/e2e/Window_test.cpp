// The built program in a real window, a few seconds of the splash, a battle the bot plays and
// the gallery, with the program's own choice of renderer and with each one SDL offers; and a
// running window on a desktop with a window manager, resized, maximised and clicked in as a
// player would, with what the X server shows looked at after each change. The window is
// Xvfb's: no GPU is needed (Xvfb's OpenGL is drawn by the CPU).

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/LiveProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/XwdPicture.h"

namespace nestguard {

namespace {

// Three seconds at 60 frames a second.
constexpr const char* kFrames = "180";

// `program` on the PATH, or "" when there is none.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

std::string xvfbRun() {
    return onPath("xvfb-run");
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

// --- A running window, resized ---

using namespace std::chrono_literals;

// Safety nets only: each wait ends on the line or the window it waits for, long before these.
constexpr auto kPatience = 90s;
constexpr int kScreenshotTries = 100;

// The Xvfb screen: room for a 600 x 1000 window with its frame.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;

// What `command` (a shell line) printed on standard output; "" when it failed.
std::string outputOf(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, got);
    }
    return pclose(pipe) == 0 ? out : "";
}

// A desktop of its own: an Xvfb display, openbox managing its windows, and the game in a
// window on it with the event log on its standard output.
class Desktop {
public:
    Desktop(const ScratchFolder& scratch, const std::string& renderer) : scratch_(scratch) {
        startDisplay();
        if (display_.empty()) {
            problem_ = "no Xvfb display started: ";
            problem_ += readWhole(scratch / "xvfb.err");
            return;
        }
        if (!waitForWindowManager()) {
            return;
        }
        std::filesystem::path profile = scratch / "window_resize.json";
        // Every entrance open and no guided step: the home screen as it stays.
        std::ofstream(profile) << "{\"gameLevel\": 20}\n";
        std::vector<std::string> argv{"env", "-u", "SDL_RENDER_DRIVER"};
        if (!renderer.empty()) {
            argv.emplace_back("SDL_RENDER_DRIVER=");
            argv.back() += renderer;
        }
        for (const char* arg : {NG_BINARY_DIR "/nestguard", "--events", "--assets",
                                NG_SOURCE_DIR "/assets", "--profile"}) {
            argv.emplace_back(arg);
        }
        argv.push_back(profile.string());
        game_.emplace(
            argv,
            std::vector<std::string>{displayVariable(), "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
            scratch / "game.err");
    }

    bool ready() const { return game_ && game_->started(); }
    // Why the desktop is not ready.
    const std::string& problem() const { return problem_; }
    std::string gameErrors() const { return readWhole(scratch_ / "game.err"); }

    // Runs an X client (xdotool, wmctrl, xwd) on this display; its standard output.
    std::string x(const std::string& command) const {
        return outputOf(displayVariable() + " timeout 60 " + command);
    }

    // The next event the game logs that satisfies `wanted`; null when none came.
    nlohmann::json waitForEvent(const std::function<bool(const nlohmann::json&)>& wanted) {
        nlohmann::json found;
        game_->waitForLine(
            [&](const std::string& line) {
                nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
                if (event.is_object() && event.value("event", "") == "window") {
                    lastWindow_ = event;
                }
                if (event.is_object() && wanted(event)) {
                    found = event;
                    return true;
                }
                return false;
            },
            kPatience);
        return found;
    }
    nlohmann::json waitForScene(const std::string& name) {
        return waitForEvent([&](const nlohmann::json& e) {
            return e.value("event", "") == "scene" && e.value("name", "") == name;
        });
    }
    const nlohmann::json& lastWindow() const { return lastWindow_; }

private:
    // Appended, not "literal" + string, which GCC 12's optimiser warns on wrongly.
    static std::string displayName(const std::string& number) {
        std::string name = ":";
        name += number;
        return name;
    }
    std::string displayVariable() const {
        std::string variable = "DISPLAY=";
        variable += display_;
        return variable;
    }

    // Xvfb on the first free display from one the test process picks, so that window tests
    // running side by side do not race for one; Xvfb says which it took on its output.
    void startDisplay() {
        int first = 100 + static_cast<int>(getpid() % 20000);
        for (int d = first; d < first + 20 && display_.empty(); ++d) {
            server_.emplace(
                std::vector<std::string>{
                    "Xvfb", displayName(std::to_string(d)), "-displayfd", "1", "-nolisten", "tcp",
                    "-screen", "0",
                    std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"},
                std::vector<std::string>{}, scratch_ / "xvfb.err");
            if (std::optional<std::string> number = server_->nextLine(kPatience)) {
                display_ = displayName(*number);
            }
        }
    }

    // openbox answers wmctrl once it manages the screen; until then a window would open
    // unmanaged. Asked again while it starts (a safety net: a second at most as a rule, far
    // longer on a machine this busy). Under the whole suite an openbox now and then ends as it
    // starts, saying nothing; it is started again, a few times at most.
    bool waitForWindowManager() {
        constexpr int kStarts = 3;
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (int start = 1; start <= kStarts; ++start) {
            windowManager_.emplace(std::vector<std::string>{"openbox"},
                                   std::vector{displayVariable()}, scratch_ / "openbox.err");
            int status = 0;
            while (std::chrono::steady_clock::now() < deadline &&
                   !windowManager_->hasEnded(status)) {
                if (outputOf(displayVariable() + " wmctrl -m 2>/dev/null").find("Openbox") !=
                    std::string::npos) {
                    return true;
                }
                usleep(50000);
            }
            problem_ = "openbox did not answer wmctrl (wait status ";
            problem_ += std::to_string(status);
            problem_ += "): ";
            problem_ += readWhole(scratch_ / "openbox.err");
        }
        return false;
    }

    const ScratchFolder& scratch_;
    std::string display_;
    std::optional<LiveProcess> server_;
    std::optional<LiveProcess> windowManager_;
    std::optional<LiveProcess> game_;
    nlohmann::json lastWindow_;
    std::string problem_ = "the game did not start";
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.width << "x" << b.height << " at (" << b.x << ", " << b.y << ")";
}

// The smallest box holding every pixel that is not black.
Box litBox(const XwdPicture& picture) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t c = picture.at(x, y);
            bool lit = (c >> 16 & 0xFF) > 16 || (c >> 8 & 0xFF) > 16 || (c & 0xFF) > 16;
            if (lit) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
}

// Where design point (x, y) is in the window of a "window" event.
std::string windowPixel(const nlohmann::json& window, float x, float y) {
    const nlohmann::json& v = window["viewport"];
    float scale = window["scale"].get<float>();
    int px = v[0].get<int>() + static_cast<int>(x * scale);
    int py = v[1].get<int>() + v[3].get<int>() - static_cast<int>(y * scale);
    return std::to_string(px) + " " + std::to_string(py);
}

struct Shape {
    const char* name;
    // The X clients' commands that give the window this shape (WID: the window).
    std::vector<std::string> commands;
    // The frame size the game reports for it (width 0: the screen's width, any height).
    int width, height;
};

const Shape kShapes[] = {
    {"tall", {"xdotool windowsize WID 600 1000"}, 600, 1000},
    {"wide", {"xdotool windowsize WID 1280 400"}, 1280, 400},
    {"maximised", {"wmctrl -i -r WID -b add,maximized_vert,maximized_horz"}, 0, 0},
    {"back",
     {"wmctrl -i -r WID -b remove,maximized_vert,maximized_horz",
      "xdotool windowsize WID 1136 640"},
     1136,
     640},
};

bool reports(const nlohmann::json& event, const Shape& shape) {
    if (event.value("event", "") != "window") {
        return false;
    }
    int w = event.value("width", 0);
    int h = event.value("height", 0);
    return shape.width == 0 ? w == kScreenWidth && h > kScreenHeight / 2
                            : w == shape.width && h == shape.height;
}

class WindowResizeTest : public testing::TestWithParam<std::string> {};

// After every change of the window's shape the X server shows one picture of the design
// screen's shape, centred with equal black bars (or none), where the game says it is; and a
// click on a button through either kind of bars opens the button's screen.
TEST_P(WindowResizeTest, EveryShapeShowsOneCentredDesignScreenAndClicksLandOnIt) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xwd"}) {
        if (onPath(tool).empty()) {
            GTEST_SKIP()
                << tool
                << " is not installed (scripts/setup installs it): the window is not resized";
        }
    }
    ScratchFolder scratch;
    Desktop desktop(scratch, GetParam());
    ASSERT_TRUE(desktop.ready()) << desktop.problem();
    ASSERT_FALSE(desktop.waitForScene("MainScene").is_null()) << desktop.gameErrors();
    std::string id = desktop.x("xdotool search --sync --name '^Nestguard$'");
    id = id.substr(0, id.find('\n'));
    ASSERT_FALSE(id.empty());

    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        for (std::string command : shape.commands) {
            command.replace(command.find("WID"), 3, id);
            desktop.x(command);
        }
        if (!reports(desktop.lastWindow(), shape)) {
            ASSERT_FALSE(
                desktop.waitForEvent([&](const nlohmann::json& e) { return reports(e, shape); })
                    .is_null())
                << desktop.gameErrors();
        }
        const nlohmann::json window = desktop.lastWindow();
        int width = window["width"].get<int>();
        int height = window["height"].get<int>();
        const nlohmann::json& v = window["viewport"];
        Box said{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
        // The line comes after the first frame at the new size; the X server may still be
        // showing the frame before it when it is asked.
        std::optional<XwdPicture> shot;
        Box lit;
        for (int i = 0; i < kScreenshotTries; ++i) {
            shot = XwdPicture::parse(desktop.x("xwd -silent -id " + id));
            if (shot && shot->width == width && shot->height == height) {
                lit = litBox(*shot);
                if (lit.width == said.width && lit.height == said.height) {
                    break;
                }
            }
            usleep(50000);
        }
        ASSERT_TRUE(shot.has_value());
        ASSERT_EQ(shot->width, width);
        ASSERT_EQ(shot->height, height);
        EXPECT_NEAR(lit.x, said.x, 1) << lit << " against " << said;
        EXPECT_NEAR(lit.y, said.y, 1) << lit << " against " << said;
        EXPECT_NEAR(lit.width, said.width, 1) << lit << " against " << said;
        EXPECT_NEAR(lit.height, said.height, 1) << lit << " against " << said;
        // One rectangle of the design screen's shape, filling one side, with equal bars.
        EXPECT_NEAR(lit.width * 640.0 / lit.height, 1136, 4) << lit;
        EXPECT_TRUE(lit.width >= width - 1 || lit.height >= height - 1) << lit;
        EXPECT_LE(std::abs((width - lit.x - lit.width) - lit.x), 1) << lit;
        EXPECT_LE(std::abs((height - lit.y - lit.height) - lit.y), 1) << lit;

        if (std::string(shape.name) == "tall") {
            // The home screen's "levels" button, with bars above and below.
            desktop.x("xdotool mousemove --window " + id + " " + windowPixel(window, 960, 520) +
                      " click 1");
            EXPECT_FALSE(desktop.waitForScene("LevelScene").is_null()) << desktop.gameErrors();
        } else if (std::string(shape.name) == "wide") {
            // The level selection's back button, with bars left and right.
            desktop.x("xdotool mousemove --window " + id + " " + windowPixel(window, 1060, 600) +
                      " click 1");
            EXPECT_FALSE(desktop.waitForScene("MainScene").is_null()) << desktop.gameErrors();
        }
    }
}

// The settings panel's fullscreen switch takes the window to fullscreen and back as F11 does,
// and the profile keeps the choice.
TEST(WindowSettingsTest, TheFullscreenSwitchTakesTheWindowToFullscreenAndBack) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl"}) {
        if (onPath(tool).empty()) {
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
    }
    ScratchFolder scratch;
    Desktop desktop(scratch, "");
    ASSERT_TRUE(desktop.ready()) << desktop.problem();
    ASSERT_FALSE(desktop.waitForScene("MainScene").is_null()) << desktop.gameErrors();
    std::string id = desktop.x("xdotool search --sync --name '^Nestguard$'");
    id = id.substr(0, id.find('\n'));
    ASSERT_FALSE(id.empty());
    auto click = [&](float x, float y) {
        desktop.x("xdotool mousemove --window " + id + " " +
                  windowPixel(desktop.lastWindow(), x, y) + " click 1");
    };
    // The window reports the fullscreen asked for, and the profile on disk keeps it.
    auto expectWindowAndProfile = [&](bool full) {
        nlohmann::json window = desktop.waitForEvent([full](const nlohmann::json& e) {
            return e.value("event", "") == "window" && e.value("fullscreen", !full) == full;
        });
        ASSERT_FALSE(window.is_null()) << desktop.gameErrors();
        nlohmann::json profile =
            nlohmann::json::parse(readWhole(scratch / "window_resize.json"), nullptr, false);
        EXPECT_EQ(profile.value("fullscreen", !full), full);
    };
    // The gear (its click heard once the panel is open), then the panel's fullscreen switch.
    click(60, 580);
    ASSERT_FALSE(
        desktop
            .waitForEvent([](const nlohmann::json& e) { return e.value("event", "") == "sound"; })
            .is_null());
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        click(790, 246);
        nlohmann::json setting = desktop.waitForEvent(
            [](const nlohmann::json& e) { return e.value("event", "") == "setting"; });
        ASSERT_FALSE(setting.is_null()) << desktop.gameErrors();
        EXPECT_EQ(setting["name"], "fullscreen");
        EXPECT_EQ(setting["value"], full);
        expectWindowAndProfile(full);
    }
    // F11 is as much the player's choice: the profile follows the window, so that the next
    // start and the panel's switch show it as it was left.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "F11 in" : "F11 out");
        desktop.x("xdotool key --window " + id + " F11");
        expectWindowAndProfile(full);
    }
}

std::string rendererName(const testing::TestParamInfo<std::string>& info) {
    return info.param.empty() ? std::string("Default") : info.param;
}

INSTANTIATE_TEST_SUITE_P(EveryRenderer, WindowResizeTest, testing::ValuesIn(renderers()),
                         rendererName);

}  // namespace

}  // namespace nestguard
