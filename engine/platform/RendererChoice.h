#pragma once

#include <SDL.h>

#include <string>

namespace ng {

// Chooses what draws a window: the GPU through SDL's accelerated renderer where there is one,
// SDL's software renderer where OpenGL would be drawn by the CPU anyway (it costs several
// times what the software renderer does for the same frame). Learning that takes an OpenGL
// context, which is slow to make and large, so it is learnt without one where possible: a
// machine with no GPU device at all draws in software at once, and what an OpenGL probe found
// once is kept in a decision file (its display and video driver beside it) and taken as it is
// by every later start on the same display. SDL_RENDER_DRIVER, when set, names the renderer
// and nothing is probed or kept.
class RendererChoice {
public:
    enum class Drawer { kGpu, kSoftware };

    // `decisionPath`: the file the probe's finding is kept in; "" keeps nothing.
    explicit RendererChoice(std::string decisionPath);

    // A renderer for `window`, or null when SDL can make none.
    SDL_Renderer* open(SDL_Window* window) const;

    // What a decision file of `text` says for `place`, or false when it says nothing for it
    // (another display or driver, or text that is not a decision).
    static bool readDecision(const std::string& text, const std::string& place, Drawer& drawer);
    static std::string writeDecision(const std::string& place, Drawer drawer);
    // Where the window is shown, as a decision file names it: the video driver and display.
    static std::string currentPlace();

private:
    SDL_Renderer* probe(SDL_Window* window, const std::string& place) const;
    bool keptDecision(const std::string& place, Drawer& drawer) const;
    void keep(const std::string& place, Drawer drawer) const;

    std::string decisionPath_;
};

}  // namespace ng
