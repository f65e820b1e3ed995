#include "text/log_line.h"

#include <cstdarg>

void logLine(const StudyInterface& sc, std::int32_t flag, const char* format, ...) {
  // On the stack: an export logs about three lines per level.
  char line[kLineLimit + 1];
  std::va_list args;
  va_start(args, format);
  formatLineV(line, format, args);
  va_end(args);
  sc.logMessage(line, flag);
}
