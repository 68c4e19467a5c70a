#include "engine/platform/DesktopRunner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/ApplicationDelegate.h"

namespace ng {

namespace {

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The OpenGL renderer's own name for what draws, or "" when it is not an OpenGL renderer.
std::string openGlDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return "";
    }
    constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// OpenGL that the CPU draws (on machines without a GPU).
bool drawsOnTheCpu(const std::string& device) {
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (device.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* openSoftwareRenderer(SDL_Window* window) {
    // The window's pixels go straight to the windowing system; SDL would show them through
    // OpenGL otherwise, which on a machine without a GPU is the CPU drawing them again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The GPU's renderer when there is one. OpenGL that the CPU draws costs several times what
// SDL's software renderer does for the same frame, so then the software one draws. A renderer
// chosen with SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* openRenderer(SDL_Window* window) {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string chosen = hint != nullptr ? hint : "";
    if (SDL_strcasecmp(chosen.c_str(), "software") == 0) {
        return openSoftwareRenderer(window);
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer != nullptr && chosen.empty()) {
        std::string device = openGlDevice(renderer);
        if (drawsOnTheCpu(device)) {
            log("DesktopRunner: OpenGL is drawn by the CPU here (%s); SDL's software renderer "
                "draws instead",
                device.c_str());
            SDL_DestroyRenderer(std::exchange(renderer, nullptr));
        }
    }
    return renderer != nullptr ? renderer : openSoftwareRenderer(window);
}

}  // namespace

DesktopRunner::DesktopRunner(Config config)
    : config_(std::move(config)),
      events_(*Director::getInstance()->getEventDispatcher(), [this] { updateFrameSize(); }) {}

DesktopRunner::~DesktopRunner() = default;

bool DesktopRunner::openWindow() {
    if (!SdlWindow::startVideo("DesktopRunner")) {
        return false;
    }
    SDL_Window* window =
        SDL_CreateWindow("Nestguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                         kStartHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
}

int DesktopRunner::run(ApplicationDelegate& app) {
    if (!openWindow()) {
        window_.close();
        return 1;
    }
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerBackend>());
    RunWatch watch(config_.limits, nullptr);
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
        watch.frameDone();
        pace(frameStart);
    }
    director->reset();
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
