#include "engine/base/Log.h"

#include <SDL_log.h>

#include <cstdarg>
#include <cstdio>

namespace ng {

namespace {

#ifndef __ANDROID__
// A desktop's system log is standard error: the message alone, as it was written, one line
// each (SDL's own output would put the priority in front of it).
void writeToStandardError(void*, int, SDL_LogPriority, const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
}
#endif

void routeOnce() {
#ifndef __ANDROID__
    static const bool routed = [] {
        SDL_LogSetOutputFunction(writeToStandardError, nullptr);
        return true;
    }();
    (void)routed;
#endif
}

}  // namespace

void log(const char* format, ...) {
    routeOnce();
    std::va_list args;
    va_start(args, format);
    SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, format, args);
    va_end(args);
}

}  // namespace ng
