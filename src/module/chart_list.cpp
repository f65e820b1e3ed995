/*
 * Reads a comma-separated text into 32-bit numbers in one pass. The splitter finds both ends of a
 * piece and the number reader stays between them, so no piece is copied or needs a terminator.
 */
#include "module/chart_list.h"

#include <limits>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one piece, which ends at `end`.
std::int32_t readNumber(const char* c, const char* end) {
  while (c != end && isBlank(*c)) ++c;
  bool negative = false;
  if (c != end && (*c == '+' || *c == '-')) negative = *c++ == '-';
  // One more for negatives, so that -2147483648 can be reached.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (; c != end && isDigit(*c); ++c) {
    magnitude = magnitude * 10 + (*c - '0');
    // Clamping at each digit keeps the next product within 64 bits, however long the piece.
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

ChartList parseChartList(const char* text) {
  ChartList charts;
  const char* c = text;
  while (*c != '\0') {
    const char* start = c;
    while (*c != '\0' && *c != ',') ++c;
    if (c != start) charts.push_back(readNumber(start, c));
    if (*c == ',') ++c;
  }
  return charts;
}
