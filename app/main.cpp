// nestguard: the game in a window, or headless for tests, simulation and screenshots.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CampaignPlayer.h"
#include "app/LevelMapApp.h"
#include "app/Options.h"
#include "app/ProgramSetup.h"
#include "app/RunStats.h"
#include "app/ServiceEventLog.h"
#include "app/TouchRecorder.h"
#include "app/TouchReplayer.h"
#include "app/TouchScript.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/WindowRunner.h"
#include "game/foundation/GameServices.h"
#include "game/shell/GameApp.h"

namespace nestguard {

namespace {

// Standard output carries nothing but the event lines; each is flushed at once so that a
// reader sees events as they happen.
void printEventLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The touches the program makes or keeps itself: the bot's, the campaign player's, a
// recording played back, a touch script, a recording written. All are queued or heard through the
// dispatcher, like a finger's.
struct TouchSources {
    std::unique_ptr<AutoPlayer> bot;
    std::unique_ptr<CampaignPlayer> player;
    std::unique_ptr<TouchReplayer> replayer;
    std::unique_ptr<TouchRecorder> recorder;
    std::unique_ptr<TouchScript> script;
    // A scripted tap found nothing to tap: the run was stopped.
    bool scriptFailed = false;

    // Run before each frame: queues that frame's touches.
    std::function<void(long frame)> frameHook() {
        if (!bot && !player && !replayer && !script) {
            return nullptr;
        }
        return [this](long frame) {
            ng::EventDispatcher& dispatcher = *ng::Director::getInstance()->getEventDispatcher();
            if (replayer) {
                replayer->queueFrame(frame, dispatcher);
            }
            if (script) {
                playScript(frame, dispatcher);
            }
            if (bot) {
                bot->playFrame(dispatcher);
            }
            if (player) {
                player->playFrame(frame, dispatcher);
            }
        };
    }

    void playScript(long frame, ng::EventDispatcher& dispatcher) {
        std::string error;
        if (!script->queueFrame(frame, dispatcher, error)) {
            std::fprintf(stderr, "nestguard: %s\n", error.c_str());
            scriptFailed = true;
            ng::Director::getInstance()->end();
        }
    }
};

// False (with the reason on standard error) when a recording cannot be read or written.
bool openTouchSources(const Options& options, TouchSources& sources) {
    ng::EventDispatcher& dispatcher = *ng::Director::getInstance()->getEventDispatcher();
    if (options.autoplay) {
        sources.bot = std::make_unique<AutoPlayer>();
    }
    if (options.campaignTo) {
        sources.player = std::make_unique<CampaignPlayer>(*options.campaignTo);
    }
    if (!options.replay.empty()) {
        sources.replayer = TouchReplayer::load(options.replay);
        if (!sources.replayer) {
            std::fprintf(stderr,
                         "nestguard: cannot read the touch recording %s (not a readable file)\n",
                         options.replay.c_str());
            return false;
        }
    }
    if (!options.script.empty()) {
        std::string error;
        sources.script = TouchScript::load(options.script, error);
        if (!sources.script) {
            std::fprintf(stderr, "nestguard: %s\n", error.c_str());
            return false;
        }
    }
    if (!options.record.empty()) {
        sources.recorder = TouchRecorder::open(options.record, dispatcher);
        if (!sources.recorder) {
            std::fprintf(stderr, "nestguard: cannot write the touch recording %s\n",
                         options.record.c_str());
            return false;
        }
    }
    return true;
}

int runHeadless(const Options& options, ng::ApplicationDelegate& app, TouchSources& touches) {
    ng::HeadlessRunner::Config config;
    config.limits = {options.frames, options.until};
    config.print = printEventLine;
    config.screenshotPath = options.screenshot;
    config.screenshotFrame = options.screenshotAt;
    config.beforeFrame = touches.frameHook();
    return ng::HeadlessRunner(config).run(app);
}

int runWindowed(const Options& options, ng::ApplicationDelegate& app, TouchSources& touches) {
    ng::WindowRunner::Config config;
    config.limits = {options.frames, options.until};
    config.beforeFrame = touches.frameHook();
#ifndef __EMSCRIPTEN__
    // The page prints every line to its console already.
    if (options.events) {
        config.print = printEventLine;
    }
#endif
    return ng::WindowRunner(config).run(app);
}

}  // namespace

// The whole run for the command line `args` (without the program name); the exit status.
int play(const std::vector<std::string>& args) {
    RunStats stats;
    std::string error;
    std::optional<Options> options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "nestguard: %s\n%s", error.c_str(), optionsUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(optionsUsage().c_str(), stdout);
        return 0;
    }
    // The engine's services for the run; everything below goes before they do.
    ng::EngineServices services;
    GameServices gameServices;
    ServiceEventLog serviceEvents(options->stats ? &stats : nullptr);
    if (!prepareProgram(*options, error)) {
        std::fprintf(stderr, "nestguard: %s\n", error.c_str());
        return 2;
    }
    TouchSources touches;
    if (!openTouchSources(*options, touches)) {
        return 2;
    }
    if (options->levelMap) {
        LevelMapApp map(*options->levelMap);
        return runHeadless(*options, map, touches);
    }
    GameApp app(gameStart(*options));
    int status = options->headless ? runHeadless(*options, app, touches)
                                   : runWindowed(*options, app, touches);
    if (options->stats) {
        stats.finish();
    }
    if (touches.player && touches.player->gaveUpBecause()) {
        std::fprintf(stderr, "nestguard: the campaign player gave up: %s\n",
                     touches.player->gaveUpBecause()->c_str());
        return status == 0 ? 1 : status;
    }
    return touches.scriptFailed ? 2 : status;
}

}  // namespace nestguard

int main(int argc, char** argv) {
    return nestguard::play(std::vector<std::string>(argv + 1, argv + argc));
}
