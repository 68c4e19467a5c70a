// nestguard: the game in a window, or headless for tests, simulation and screenshots.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Clock.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/shell/GameApp.h"

namespace {

// Standard output carries nothing but the event lines; each is flushed at once so that a
// reader sees events as they happen.
void printEventLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void applyServices(const Options& options) {
    ng::Clock& clock = ng::Clock::getInstance();
    if (options.clock) {
        clock.setFixed(*options.clock);
    }
    if (options.seed) {
        clock.setSeed(*options.seed);
    }
    if (!options.profile.empty()) {
        ng::SettingsStore::getInstance()->setFilePath(options.profile);
    }
    if (!options.assets.empty()) {
        ng::FileUtils::getInstance()->setAssetRoot(options.assets);
    }
    ng::LaunchOptions& launch = ng::LaunchOptions::getInstance();
    launch.level = options.level;
    launch.autoplay = options.autoplay;
    launch.recordPath = options.record;
    launch.replayPath = options.replay;
    launch.gallery = options.gallery;
}

int runHeadless(const Options& options, ng::ApplicationDelegate& app) {
    ng::HeadlessRunner::Config config;
    config.limits = {options.frames, options.until};
    config.print = printEventLine;
    config.screenshotPath = options.screenshot;
    config.screenshotFrame = options.screenshotAt;
    return ng::HeadlessRunner(config).run(app);
}

int runWindowed(const Options& options, ng::ApplicationDelegate& app) {
    ng::DesktopRunner::Config config;
    config.limits = {options.frames, options.until};
    return ng::DesktopRunner(config).run(app);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Options> options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "nestguard: %s\n%s", error.c_str(), optionsUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(optionsUsage(), stdout);
        return 0;
    }
    applyServices(*options);
    GameApp app;
    return options->headless ? runHeadless(*options, app) : runWindowed(*options, app);
}
