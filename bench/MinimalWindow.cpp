// The reference for the program's start-up in a window: the least an SDL program does to show
// one frame in a window of the design size (SDL's software renderer, as the program draws
// where OpenGL is the CPU's), then ends. Built without Google Benchmark; started by
// bench/process-bench.

#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("MinimalWindow: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("MinimalWindow", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1136, 640, 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        SDL_Log("MinimalWindow: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
