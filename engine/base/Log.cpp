#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace ng {

void log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace ng
