#pragma once
// Lines for the host's message log.

#include <cstdint>

#include "host/study_interface.h"
#include "text/line_format.h"

constexpr std::int32_t kProgressLine = 0;
constexpr std::int32_t kErrorLine = 1;

// Formats a line (at most 500 characters) with formatLine and hands it to
// logMessage. Needs no heap.
void logLine(const StudyInterface& sc, std::int32_t flag, const char* format, ...)
    PRINTF_FORMAT(3, 4);

// The same for a pattern split at compile time (formatPattern): the lines an
// export logs for every level.
template <const LinePattern& P, typename... Args>
void logLine(const StudyInterface& sc, std::int32_t flag, const Args&... args) {
  char line[kLineLimit + 1];
  formatPattern<P>(line, args...);
  sc.logMessage(line, flag);
}
