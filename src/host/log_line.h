#pragma once
// Lines for the host's message log.

#include <cstdint>

#include "host/host_seam.h"
#include "text/line_format.h"

constexpr std::int32_t kProgressLine = 0;
constexpr std::int32_t kErrorLine = 1;

// The line of pattern P (formatPattern, at most 500 characters), handed to
// the log. Needs no heap.
template <const LinePattern& P, typename... Args>
void logLine(const LogSink& log, std::int32_t flag, const Args&... args) {
  // On the stack: an export logs about three lines per level.
  char line[kLineLimit + 1];
  formatPattern<P>(line, args...);
  log.write(line, flag);
}
