#include "engine/platform/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace ng {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDecisionHeader = "nestguard renderer decision 1";

const char* drawerName(RendererChoice::Drawer drawer) {
    return drawer == RendererChoice::Drawer::kGpu ? "gpu" : "software";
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

// False where no GPU can draw at all, so that any OpenGL there is the CPU's: a Linux machine
// with neither a DRM device nor the vendor driver's device node.
bool mayHaveGpu() {
#ifdef __linux__
    std::error_code error;
    return fs::exists("/dev/dri", error) || fs::exists("/dev/nvidiactl", error);
#else
    return true;
#endif
}

SDL_Renderer* openSoftware(SDL_Window* window) {
    // The window's pixels go straight to the windowing system; SDL would show them through
    // OpenGL otherwise, which on a machine without a GPU is the CPU drawing them again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* openAccelerated(SDL_Window* window) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

RendererChoice::RendererChoice(std::string decisionPath) : decisionPath_(std::move(decisionPath)) {}

SDL_Renderer* RendererChoice::open(SDL_Window* window) const {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string chosen = hint != nullptr ? hint : "";
    if (SDL_strcasecmp(chosen.c_str(), "software") == 0) {
        return openSoftware(window);
    }
    if (!chosen.empty()) {
        SDL_Renderer* renderer = openAccelerated(window);
        return renderer != nullptr ? renderer : openSoftware(window);
    }
    if (!mayHaveGpu()) {
        log("RendererChoice: no GPU device on this machine; SDL's software renderer draws");
        return openSoftware(window);
    }
    std::string place = currentPlace();
    Drawer kept = Drawer::kGpu;
    if (!keptDecision(place, kept)) {
        return probe(window, place);
    }
    SDL_Renderer* renderer = kept == Drawer::kGpu ? openAccelerated(window) : nullptr;
    return renderer != nullptr ? renderer : openSoftware(window);
}

SDL_Renderer* RendererChoice::probe(SDL_Window* window, const std::string& place) const {
    SDL_Renderer* renderer = openAccelerated(window);
    if (renderer == nullptr) {
        // Nothing kept: the GPU may only be missing for now (a driver being updated).
        return openSoftware(window);
    }
    std::string device = openGlDevice(renderer);
    if (!drawsOnTheCpu(device)) {
        keep(place, Drawer::kGpu);
        return renderer;
    }
    log("RendererChoice: OpenGL is drawn by the CPU here (%s); SDL's software renderer draws "
        "instead",
        device.c_str());
    SDL_DestroyRenderer(renderer);
    keep(place, Drawer::kSoftware);
    return openSoftware(window);
}

bool RendererChoice::keptDecision(const std::string& place, Drawer& drawer) const {
    if (decisionPath_.empty()) {
        return false;
    }
    std::ifstream file(decisionPath_, std::ios::binary);
    if (!file) {
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (readDecision(text.str(), place, drawer)) {
        return true;
    }
    log("RendererChoice: %s holds no decision for this display; OpenGL is probed again",
        decisionPath_.c_str());
    return false;
}

void RendererChoice::keep(const std::string& place, Drawer drawer) const {
    if (decisionPath_.empty()) {
        return;
    }
    // Written aside and renamed, so that a start beside this one never reads half a file.
    std::string temp = decisionPath_ + ".new";
    std::error_code error;
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << writeDecision(place, drawer);
        if (!file.flush()) {
            log("RendererChoice: cannot write %s; OpenGL will be probed again next time",
                temp.c_str());
            fs::remove(temp, error);
            return;
        }
    }
    fs::rename(temp, decisionPath_, error);
    if (error) {
        log("RendererChoice: cannot keep %s: %s", decisionPath_.c_str(), error.message().c_str());
        fs::remove(temp, error);
    }
}

bool RendererChoice::readDecision(const std::string& text, const std::string& place,
                                  Drawer& drawer) {
    std::istringstream lines(text);
    std::string header;
    std::string keptPlace;
    std::string name;
    if (!std::getline(lines, header) || header != kDecisionHeader ||
        !std::getline(lines, keptPlace) || keptPlace != place || !std::getline(lines, name)) {
        return false;
    }
    for (Drawer each : {Drawer::kGpu, Drawer::kSoftware}) {
        if (name == drawerName(each)) {
            drawer = each;
            return true;
        }
    }
    return false;
}

std::string RendererChoice::writeDecision(const std::string& place, Drawer drawer) {
    return std::string(kDecisionHeader) + "\n" + place + "\n" + drawerName(drawer) + "\n";
}

std::string RendererChoice::currentPlace() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* display = SDL_GetDisplayName(0);
    std::string place = std::string("video=") + (driver != nullptr ? driver : "") +
                        " x11=" + environment("DISPLAY") +
                        " wayland=" + environment("WAYLAND_DISPLAY") +
                        " screen=" + (display != nullptr ? display : "");
    // One line of the file.
    std::erase(place, '\n');
    return place;
}

}  // namespace ng
