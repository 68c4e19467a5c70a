#include "engine/platform/DesktopRunner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/EventLog.h"
#include "engine/base/FullscreenSwitch.h"
#include "engine/base/Letterbox.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/platform/RendererChoice.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"

namespace ng {

namespace {

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The GPU's renderer when there is one, SDL's software renderer where OpenGL would be drawn by
// the CPU; the choice is kept beside the profile.
SDL_Renderer* openRenderer(SDL_Window* window) {
    std::string profile = SettingsStore::getInstance()->getFilePath();
    return RendererChoice(FileUtils::folderOf(profile) + "renderer-choice.txt").open(window);
}

// The design size, or smaller at the same aspect where the display's usable area (without
// panels and docks) is smaller, so that the whole window and its frame are on screen.
Size startSize() {
    SDL_Rect usable{};
    Size size = kDesignSize;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return size;
    }
    // Room for the window manager's title bar and borders, which SDL learns only later.
    constexpr float kFrameAllowance = 64;
    float fits = std::min({1.0f, (static_cast<float>(usable.w) - kFrameAllowance) / size.width,
                           (static_cast<float>(usable.h) - kFrameAllowance) / size.height});
    if (fits <= 0) {
        return size;
    }
    return {std::floor(size.width * fits), std::floor(size.height * fits)};
}

}  // namespace

DesktopRunner::DesktopRunner(Config config)
    : config_(std::move(config)),
      events_(
          *Director::getInstance()->getEventDispatcher(), [this] { updateFrameSize(); },
          [this] { toggleFullscreen(); }) {}

DesktopRunner::~DesktopRunner() = default;

bool DesktopRunner::openWindow() {
    if (!SdlWindow::startVideo("DesktopRunner")) {
        return false;
    }
    Size size = startSize();
    SDL_Window* window = SDL_CreateWindow(
        "Nestguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
        static_cast<int>(size.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr ? openRenderer(window) : nullptr;
    if (!window_.take(window, renderer, "DesktopRunner", "the window")) {
        return false;
    }
    // Making the window and its renderer can hide and show it (SDL may recreate it); that is
    // not the app leaving the foreground.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    updateFrameSize();
    return true;
}

void DesktopRunner::updateFrameSize() {
    int windowW = 0;
    int windowH = 0;
    int pixelsW = 0;
    int pixelsH = 0;
    SDL_GetWindowSize(window_.window(), &windowW, &windowH);
    SDL_GetRendererOutputSize(window_.sdlRenderer(), &pixelsW, &pixelsH);
    Size window{static_cast<float>(windowW), static_cast<float>(windowH)};
    Size pixels{static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
    events_.input().setWindowSize(window, pixels);
    Director::getInstance()->setFrameSize(pixels.width, pixels.height);
    sizeToReport_ = true;
}

bool DesktopRunner::isFullscreen() const {
    return (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopRunner::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

void DesktopRunner::setFullscreen(bool full) {
    if (full == isFullscreen()) {
        return;
    }
    if (SDL_SetWindowFullscreen(window_.window(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("DesktopRunner: fullscreen cannot be %s: %s", full ? "entered" : "left",
            SDL_GetError());
        return;
    }
    // Some drivers change the size without a size event of their own.
    updateFrameSize();
    FullscreenSwitch::changed(full);
}

void DesktopRunner::reportSize() {
    if (!std::exchange(sizeToReport_, false)) {
        return;
    }
    Director* director = Director::getInstance();
    Size frame = director->getFrameSize();
    const Letterbox& box = director->getLetterbox();
    bool full = isFullscreen();
    // A toggle's own update and the size event after it are one change.
    if (reported_ && reported_->first == frame && reported_->second == full) {
        return;
    }
    reported_ = {frame, full};
    EventLog::getInstance().emit("window", {{"width", static_cast<int>(frame.width)},
                                            {"height", static_cast<int>(frame.height)},
                                            {"viewport", {box.x, box.y, box.width, box.height}},
                                            {"scale", box.scale},
                                            {"fullscreen", full}});
}

int DesktopRunner::run(ApplicationDelegate& app) {
    if (!openWindow()) {
        window_.close();
        return 1;
    }
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerBackend>());
    // The game's own switch takes the fullscreen keys' way.
    FullscreenSwitch::install(
        {[this] { return isFullscreen(); }, [this](bool full) { setFullscreen(full); }});
    RunWatch watch(config_.limits, config_.print);
    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        log("DesktopRunner: the game did not start");
        status = 1;
    }
    Director* director = Director::getInstance();
    Uint64 last = SDL_GetPerformanceCounter();
    while (status == 0 && events_.poll(app) && !watch.isOver()) {
        if (!director->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);  // in the background: idle until woken
            continue;
        }
        if (events_.takeFrameClockReset()) {
            last = SDL_GetPerformanceCounter() -
                   static_cast<Uint64>(director->getAnimationInterval() *
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
        }
        Uint64 frameStart = SDL_GetPerformanceCounter();
        auto dt = static_cast<float>(secondsSince(last));
        last = frameStart;
        if (config_.beforeFrame) {
            config_.beforeFrame(director->getFrameCount() + 1);
        }
        director->mainLoop(std::min(dt, kMaxFrameTime));
        // After the frame, so that the line means the window shows the new size.
        reportSize();
        watch.frameDone();
        pace(frameStart);
    }
    director->reset();
    FullscreenSwitch::install({});
    // The mixer and the window go before SDL does.
    AudioEngine::getInstance()->setBackend(nullptr);
    window_.close();
    SDL_Quit();
    return status;
}

void DesktopRunner::pace(Uint64 frameStart) const {
    double interval = Director::getInstance()->getAnimationInterval();
    double left = interval - secondsSince(frameStart);
    if (left > 0.001) {
        SDL_Delay(static_cast<Uint32>(left * 1000));
    }
}

}  // namespace ng
