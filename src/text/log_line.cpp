#include "text/log_line.h"

#include <cstdarg>

#include "host/host_string.h"
#include "host/study_interface.h"

void logLine(const StudyInterface& sc, std::int32_t flag, const char* format, ...) {
  // On the stack: an export logs about three lines per level, and a heap block
  // for each made an eighth of its instructions. The same 500-character limit.
  char line[kFormatLimit + 1];
  std::va_list args;
  va_start(args, format);
  formatBounded(line, format, args);
  va_end(args);
  sc.logMessage(line, flag);
}
