/*
 * Checks the bytes of a CSV file against one strict shape by moving a single offset through them.
 * notesFileProblem compares the header text, then passes the offset to readRow, which passes it to
 * readField; both move it past what they accepted. The first mismatch ends the walk and comes back
 * as text, so an empty result means that the whole file matched.
 */
#include "notes_csv.h"

#include <cstddef>

namespace {

constexpr std::size_t kFields = 12;

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

// Reads one quoted field from `at`; false when it is not one.
bool readField(const std::string& bytes, std::size_t& at) {
  if (at >= bytes.size() || bytes[at] != '"') return false;
  for (++at; at < bytes.size(); ++at) {
    if (bytes[at] != '"') continue;
    if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
      ++at;
      continue;
    }
    ++at;
    return true;
  }
  return false;
}

// Reads one row from `at`; empty when it is a row of twelve fields.
std::string readRow(const std::string& bytes, std::size_t& at) {
  for (std::size_t field = 1;; ++field) {
    if (!readField(bytes, at)) return "field " + std::to_string(field) + " is not quoted";
    if (at < bytes.size() && bytes[at] == ',') {
      ++at;
      continue;
    }
    // The offset can equal the size here; compare then sees an empty string, so a file cut off
    // after a closing quote is reported as a problem instead of throwing.
    if (bytes.compare(at, 2, "\r\n") != 0) {
      return "field " + std::to_string(field) + " is followed by neither a comma nor CR LF";
    }
    at += 2;
    if (field != kFields) return std::to_string(field) + " fields";
    return {};
  }
}

}  // namespace

std::string notesFileProblem(const std::string& bytes) {
  if (bytes.compare(0, sizeof kHeaderRow - 1, kHeaderRow) != 0) return "no header row";
  // Starts at 0 again, not after the header, so the header is row 1 in messages.
  std::size_t at = 0;
  for (std::size_t row = 1; at < bytes.size(); ++row) {
    const std::size_t start = at;
    const std::string problem = readRow(bytes, at);
    if (!problem.empty()) {
      return "row " + std::to_string(row) + " at byte " + std::to_string(start) + ": " + problem;
    }
  }
  return {};
}
