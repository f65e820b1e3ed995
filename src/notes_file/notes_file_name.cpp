/*
 * Judges a file name from its text alone and finds where its last part starts. The tests on the
 * whole name come first, then each part is judged from left to right, and the first verdict other
 * than kAccepted ends the walk. Splitting and the colon search step by whole characters, so a
 * second byte equal to a separator never cuts a name.
 */
#include "notes_file/notes_file_name.h"

#include <cstddef>
#include <string_view>

#include "platform/lead_byte.h"
#include "platform/windows_names.h"

namespace {

using platform::equalsIgnoringCase;
using platform::isPathSeparator;

// Where the character after the one at `at` starts. A lead byte at the very
// end stands alone.
std::size_t nextCharacter(std::string_view text, std::size_t at) {
  return platform::isLeadByte(text[at]) && at + 1 < text.size() ? at + 2 : at + 1;
}

// The first separator from `at` on, or the text's end.
std::size_t partEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && !isPathSeparator(text[at])) at = nextCharacter(text, at);
  return at;
}

bool holdsColon(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at)) {
    if (text[at] == ':') return true;
  }
  return false;
}

NameVerdict judgePart(std::string_view part) {
  if (part == "..") return NameVerdict::kOutsideDataDirectory;
  if (platform::isDeviceName(part)) return NameVerdict::kDeviceName;
  if (platform::isStrippedByWindows(part)) return NameVerdict::kEndsInDotOrBlank;
  return NameVerdict::kAccepted;
}

NameVerdict judgeLastPart(std::string_view lastPart) {
  if (lastPart.empty() || lastPart == ".") return NameVerdict::kNoFileName;
  // A byte search is enough here, as no second byte in the double-byte code pages has the value of
  // a dot. Only the last extension counts: "a.csv.txt" gives ".txt" and is refused.
  const std::size_t dot = lastPart.rfind('.');
  if (dot == std::string_view::npos || equalsIgnoringCase(lastPart.substr(dot), ".csv")) {
    return NameVerdict::kAccepted;
  }
  return NameVerdict::kNotCsv;
}

}  // namespace

NameVerdict judgeNotesFileName(const char* name) noexcept {
  const std::string_view text(name);
  if (!text.empty() && isPathSeparator(text[0])) return NameVerdict::kOutsideDataDirectory;
  if (platform::startsWithDriveLetter(text)) return NameVerdict::kOutsideDataDirectory;
  // Comes after the drive test, so that a leading drive gets the verdict kOutsideDataDirectory
  // instead.
  if (holdsColon(text)) return NameVerdict::kHoldsColon;

  std::size_t start = 0;
  while (true) {
    const std::size_t end = partEnd(text, start);
    const std::string_view part = text.substr(start, end - start);
    const NameVerdict verdict = judgePart(part);
    if (verdict != NameVerdict::kAccepted) return verdict;
    // A two-byte name ending in a separator comes here with start and end both 2; its empty last
    // part gives kNoFileName.
    if (end == text.size()) return judgeLastPart(part);
    start = end + 1;
  }
}

std::size_t lastPartStart(std::string_view name) noexcept {
  std::size_t start = 0;
  // After a closing separator the result is name.size(), still a valid start for substr.
  for (std::size_t end = partEnd(name, 0); end < name.size(); end = partEnd(name, start)) {
    start = end + 1;
  }
  return start;
}

const char* refusalText(NameVerdict verdict) noexcept {
  switch (verdict) {
    case NameVerdict::kAccepted:
    case NameVerdict::kNoFileName:
      // On null the caller logs no reason after its general error line.
      return nullptr;
    case NameVerdict::kOutsideDataDirectory:
      return "File name refused: it leads outside the Data directory";
    case NameVerdict::kHoldsColon:
      return "File name refused: it holds a colon";
    case NameVerdict::kEndsInDotOrBlank:
      return "File name refused: a part of it ends in a dot or a blank";
    case NameVerdict::kNotCsv:
      return "File name refused: only .csv files are written";
    case NameVerdict::kDeviceName:
      return "File name refused: it names a device, not a file";
  }
  return nullptr;
}
