#pragma once

namespace ng {

// The engine's formatted debug log: one line on standard error, printf-style. Standard output
// stays free for the event log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ng
