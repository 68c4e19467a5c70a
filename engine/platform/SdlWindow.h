#pragma once

#include <SDL.h>

#include <memory>

namespace ng {

class Renderer;

// A runner's SDL window (a desktop window or the page's canvas) and the renderer the Director
// draws with through it, from the moment the runner makes them until it closes them.
class SdlWindow {
public:
    // Starts SDL's video and events with what every runner wants of them: a finger is heard
    // through the touch events only (the mouse is touch 0), and draw calls may be held back and
    // sent together. False, logged under `who`, when SDL does not start.
    static bool startVideo(const char* who);

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Owns `window` and `renderer` from now on and makes the Director draw through them. False,
    // logged under `who`, when either is null; what was given is still owned and closed.
    // `surface` names what is drawn on in the log line ("the window", "the canvas").
    bool take(SDL_Window* window, SDL_Renderer* renderer, const char* who, const char* surface);
    // Stops the Director drawing through this window, then destroys renderer and window.
    void close();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    // Draws through sdlRenderer_, so it goes first.
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace ng
