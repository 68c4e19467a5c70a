/*
 * Ties the lifetime of an SDL window and its renderer to what the Director draws with. Video has
 * to be started before the window is made; take then wraps the pair for the Director, and close
 * undoes it in reverse order.
 */
#include "engine/platform/SdlWindow.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/SdlRenderer.h"

namespace ng {

bool SdlWindow::startVideo(const char* who) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // All drawing goes through SDL's renderer, so SDL may hold draw calls back and send them
    // together (it would not when SDL_RENDER_DRIVER names a renderer).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("%s: SDL does not start: %s", who, SDL_GetError());
        return false;
    }
    return true;
}

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::take(SDL_Window* window, SDL_Renderer* renderer, const char* who,
                     const char* surface) {
    // Both pointers are stored before any check, so that close can still destroy whichever one was
    // made when this returns false.
    window_ = window;
    sdlRenderer_ = renderer;
    if (window_ == nullptr) {
        log("%s: no window: %s", who, SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (sdlRenderer_ == nullptr || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) {
        log("%s: no renderer: %s", who, SDL_GetError());
        return false;
    }
    log("%s: SDL's %s renderer draws %s", who, info.name, surface);
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

// May be called again, as the destructor does after a runner has closed the window: each pointer
// is null once its object is gone. The Director lets go first, so it never holds a destroyed
// renderer.
void SdlWindow::close() {
    Director* director = Director::getInstance();
    if (renderer_ != nullptr && director->getRenderer() == renderer_.get()) {
        director->setRenderer(nullptr);
    }
    renderer_.reset();
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(std::exchange(sdlRenderer_, nullptr));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(std::exchange(window_, nullptr));
    }
}

}  // namespace ng
