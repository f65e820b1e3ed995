#include "notes_file/notes_file_name.h"

#include <cstddef>
#include <string_view>

#include "platform/windows_names.h"

namespace {

using platform::equalsIgnoringCase;
using platform::isPathSeparator;

NameVerdict judgePart(std::string_view part) {
  if (part == "..") return NameVerdict::kOutsideDataDirectory;
  if (platform::isDeviceName(part)) return NameVerdict::kDeviceName;
  if (platform::isStrippedByWindows(part)) return NameVerdict::kEndsInDotOrBlank;
  return NameVerdict::kAccepted;
}

NameVerdict judgeLastPart(std::string_view lastPart) {
  if (lastPart.empty() || lastPart == ".") return NameVerdict::kNoFileName;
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
  if (text.find(':') != std::string_view::npos) return NameVerdict::kHoldsColon;

  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < text.size() && !isPathSeparator(text[end])) ++end;
    const std::string_view part = text.substr(start, end - start);
    const NameVerdict verdict = judgePart(part);
    if (verdict != NameVerdict::kAccepted) return verdict;
    if (end == text.size()) return judgeLastPart(part);
    start = end + 1;
  }
}

const char* refusalText(NameVerdict verdict) noexcept {
  switch (verdict) {
    case NameVerdict::kAccepted:
    case NameVerdict::kNoFileName:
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
