#pragma once

namespace ng {

// The engine's formatted debug log, printf-style: one line through SDL's log, so that it
// reaches the system's log (a phone's log; on a desktop, standard error, the message alone).
// Standard output stays free for the event log.

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ng
