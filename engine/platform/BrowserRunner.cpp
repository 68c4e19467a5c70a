#include "engine/platform/BrowserRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/ApplicationDelegate.h"

namespace ng {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's console shows standard output line by line.
void printToConsole(const std::string& line) {
    std::puts(line.c_str());
}

// clang-format off
EM_JS(int, pageIsUpright, (), {
    return Module.nestguardScreen && Module.nestguardScreen.upright ? 1 : 0;
});
// clang-format on

}  // namespace

BrowserRunner::BrowserRunner(Config config)
    : config_(std::move(config)),
      events_(*Director::getInstance()->getEventDispatcher(), [this] { updateFrameSize(); }) {}

BrowserRunner::~BrowserRunner() = default;

bool BrowserRunner::openWindow() {
    // Keys typed elsewhere on the page stay the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (!SdlWindow::startVideo("BrowserRunner")) {
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("Nestguard", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Renderer* renderer = nullptr;
    if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer == nullptr) {  // no WebGL: SDL draws the pixels itself
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            largestCanvas_ = kMaxSoftwareBackingStore;
        }
    }
    if (!window_.take(window, renderer, "BrowserRunner", "the canvas")) {
        return false;
    }
    followPage();
    updateFrameSize();
    return true;
}

Size BrowserRunner::backingStoreSize(Size cssSize, float pixelRatio, Size largest) {
    Size wanted{cssSize.width * pixelRatio, cssSize.height * pixelRatio};
    float fit = std::min({1.0f, largest.width / std::max(wanted.width, 1.0f),
                          largest.height / std::max(wanted.height, 1.0f)});
    return {std::max(1.0f, std::round(wanted.width * fit)),
            std::max(1.0f, std::round(wanted.height * fit))};
}

// The canvas's pixel size follows its size on the page and the pixel ratio (which changes as
// the page is zoomed or moved to another screen); SDL's window size is that pixel size, and
// its size-changed event lays the screen out again.
void BrowserRunner::followPage() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    Size pixels =
        backingStoreSize({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                         static_cast<float>(emscripten_get_device_pixel_ratio()), largestCanvas_);
    int width = 0;
    int height = 0;
    SDL_Window* window = window_.window();
    SDL_GetWindowSize(window, &width, &height);
    if (width != static_cast<int>(pixels.width) || height != static_cast<int>(pixels.height)) {
        SDL_SetWindowSize(window, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        updateFrameSize();
    }
    bool upright = pageIsUpright() != 0;
    if (upright != upright_) {
        upright_ = upright;
        // Through SDL's own window events, as a hidden page goes to the background.
        if (upright) {
            SDL_HideWindow(window);
        } else {
            SDL_ShowWindow(window);
        }
    }
}

void BrowserRunner::updateFrameSize() {
    int pixelsW = 0;
    int pixelsH = 0;
    SDL_GetRendererOutputSize(window_.sdlRenderer(), &pixelsW, &pixelsH);
    Size pixels{static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
    // SDL gives the mouse in canvas pixels, whatever size the page shows the canvas at.
    events_.input().setWindowSize(pixels, pixels);
    Director::getInstance()->setFrameSize(pixels.width, pixels.height);
}

// Keeps a pointer to `app` for the later frames, so the delegate must live until `finish` has run.
// The status 1 means that the window or the game did not start.
int BrowserRunner::run(ApplicationDelegate& app) {
    app_ = &app;
    if (!openWindow()) {
        window_.close();
        return 1;
    }
    watch_.emplace(config_.limits, printToConsole);
    if (!app.applicationDidFinishLaunching()) {
        log("BrowserRunner: the game did not start");
        finish(1);
        return 1;
    }
    lastFrameMs_ = emscripten_get_now();
    // Hands the loop to the browser's animation frames; the call does not come back, and
    // what lives on the stack below it stays.
    emscripten_set_main_loop_arg(&BrowserRunner::runFrame, this, 0, 1);
    return 0;
}

void BrowserRunner::runFrame(void* runner) {
    static_cast<BrowserRunner*>(runner)->frame();
}

void BrowserRunner::frame() {
    followPage();
    if (!events_.poll(*app_)) {
        finish(0);
        return;
    }
    if (events_.takeTouchDown() && !audioStarted_) {
        startAudio();
    }
    Director* director = Director::getInstance();
    double now = emscripten_get_now();
    double elapsedMs = now - std::exchange(lastFrameMs_, now);
    if (!director->isAnimating()) {
        return;
    }
    if (events_.takeFrameClockReset()) {
        elapsedMs = director->getAnimationInterval() * 1000.0;
    }
    if (config_.beforeFrame) {
        config_.beforeFrame(director->getFrameCount() + 1);
    }
    director->mainLoop(std::min(static_cast<float>(elapsedMs / 1000.0), kMaxFrameTime));
    watch_->frameDone();
    if (watch_->isOver()) {
        finish(0);
    }
}

void BrowserRunner::startAudio() {
    audioStarted_ = true;
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerBackend>());
}

// The Director is reset first, while the audio backend and the renderer still exist. The page
// hears the status last, and only if it defines `Module.onGameEnded`.
void BrowserRunner::finish(int status) {
    emscripten_cancel_main_loop();
    Director::getInstance()->reset();
    AudioEngine::getInstance()->setBackend(nullptr);
    watch_.reset();
    window_.close();
    // clang-format off
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
    // clang-format on
}

}  // namespace ng
