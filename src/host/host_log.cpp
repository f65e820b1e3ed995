/*
 * Formats a printf-style message into a temporary host string, passes it to the host's log, then
 * releases the buffer.
 */
#include "host/host_log.h"

#include <new>

#include "host/study_interface.h"

void logLine(const StudyInterface& sc, std::int32_t flag, const char* format, ...) {
  HostString line;
  constructHostString(line, nullptr);
  std::va_list args;
  va_start(args, format);
  bool ok = formatHostStringV(line, format, args);
  va_end(args);
  if (!ok) throw std::bad_alloc();
  sc.logMessage(textOf(line), flag);
  releaseHostString(line);
}
