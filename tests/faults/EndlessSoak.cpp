// endless_soak: hours of endless play in one process, for the soak (scripts/soak). The bot
// plays each endless battle, and when it is lost the result dialog's "again" is tapped, as a
// player would, to start the next one. Once a simulated minute it prints
// "minute M, resident KB, live objects N" on standard output; at the end the live objects at
// each battle's start against the second battle's (the first one's count still includes
// what is made once, the first time a battle is won or lost), and the run's stats line.
//
//   endless_soak --profile FILE [--minutes M] [--seed S] [--assets DIR]
//
// Exit status 0 when every battle after the first started with the same number of live
// engine objects, 1 when not, 2 on a bad command line.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Options.h"
#include "app/ProgramSetup.h"
#include "app/RunStats.h"
#include "app/ServiceEventLog.h"
#include "app/TapTarget.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "game/foundation/GameServices.h"
#include "game/shell/GameApp.h"

namespace nestguard {

namespace {

constexpr long kFramesPerMinute = 60L * 60;
// How often the soak looks for the result dialog's button.
constexpr long kDialogCheckFrames = 30;
constexpr int kFingerId = 9;

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void printSample(long minute) {
    std::printf("minute %ld, resident %ld KB, live objects %zu\n", minute, residentKilobytes(),
                ng::Ref::liveCount());
    std::fflush(stdout);
}

// Taps "again" once the result dialog shows it: down in one frame, up in the next.
class AgainTapper {
public:
    void playFrame(long frame, ng::EventDispatcher& dispatcher) {
        if (liftAt_) {
            dispatcher.queueTouch(ng::TouchPhase::Ended, kFingerId, *liftAt_);
            liftAt_.reset();
            return;
        }
        if (frame % kDialogCheckFrames != 0) {
            return;
        }
        std::string error;
        ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
        if (std::optional<ng::Vec2> at = findTapTarget(scene, "again", dispatcher, error)) {
            dispatcher.queueTouch(ng::TouchPhase::Began, kFingerId, *at);
            liftAt_ = at;
        }
    }

private:
    std::optional<ng::Vec2> liftAt_;
};

std::optional<Options> soakOptions(const std::vector<std::string>& args, long& minutes) {
    Options options;
    options.headless = true;
    options.level = 0;
    options.autoplay = true;
    options.seed = 1;
    options.clock = 1798192800;  // 2026-12-25 10:00 UTC: runs repeat frame for frame
    options.assets = NG_SOURCE_DIR "/assets";
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--profile") {
            options.profile = value;
        } else if (name == "--assets") {
            options.assets = value;
        } else if (name == "--minutes") {
            minutes = std::stol(value);
        } else if (name == "--seed") {
            options.seed = std::stol(value);
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 != 0 || options.profile.empty() || minutes < 1) {
        return std::nullopt;
    }
    return options;
}

// The live objects at each battle's start after the first, against the second's; true when
// all are equal.
bool reportBaseline(const RunStats& stats) {
    std::vector<std::size_t> battles;
    for (const auto& [scene, live] : stats.sceneChanges()) {
        if (scene == "GameScene") {
            battles.push_back(live);
        }
    }
    if (battles.size() < 2) {
        std::printf("battles %zu: too few to compare\n", battles.size());
        return false;
    }
    std::size_t least = battles[1];
    std::size_t most = battles[1];
    for (std::size_t i = 1; i < battles.size(); ++i) {
        least = std::min(least, battles[i]);
        most = std::max(most, battles[i]);
    }
    std::printf(
        "battles %zu, live objects at each battle's start: first %zu, then %zu to %zu "
        "(baseline %zu)\n",
        battles.size(), battles[0], least, most, battles[1]);
    return least == most;
}

int soak(const std::vector<std::string>& args) {
    long minutes = 60;
    std::optional<Options> options = soakOptions(args, minutes);
    if (!options) {
        std::fputs("usage: endless_soak --profile FILE [--minutes M] [--seed S] [--assets DIR]\n",
                   stderr);
        return 2;
    }
    RunStats stats;
    ProgramServices services;
    ServiceEventLog serviceEvents(&stats);
    std::string error;
    if (!prepareProgram(*options, error)) {
        std::fprintf(stderr, "endless_soak: %s\n", error.c_str());
        return 2;
    }
    AutoPlayer bot;
    AgainTapper again;
    GameApp app(gameStart(*options));
    ng::HeadlessRunner::Config config;
    config.limits.frames = minutes * kFramesPerMinute;
    config.beforeFrame = [&](long frame) {
        ng::EventDispatcher& dispatcher = *ng::Director::getInstance()->getEventDispatcher();
        again.playFrame(frame, dispatcher);
        bot.playFrame(dispatcher);
        if ((frame - 1) % kFramesPerMinute == 0) {
            printSample((frame - 1) / kFramesPerMinute);
        }
    };
    int status = ng::HeadlessRunner(config).run(app);
    printSample(minutes);
    stats.finish();
    const bool flat = reportBaseline(stats);
    return status != 0 ? status : (flat ? 0 : 1);
}

}  // namespace

}  // namespace nestguard

int main(int argc, char** argv) {
    return nestguard::soak(std::vector<std::string>(argv + 1, argv + argc));
}
