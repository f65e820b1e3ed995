#include "notes_file/notes_file_name.h"

#include <cstddef>
#include <string_view>

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lowerAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

bool isDriveLetter(char c) { return lowerAscii(c) >= 'a' && lowerAscii(c) <= 'z'; }

// Windows also counts the superscript digits of the ANSI code page as port numbers.
bool isPortDigit(char c) {
  return (c >= '0' && c <= '9') || c == '\xB9' || c == '\xB2' || c == '\xB3';
}

// Windows opens the device whatever follows the first dot, and ignores
// blanks before it.
bool isDeviceName(std::string_view part) {
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const char* device : {"con", "prn", "aux", "nul"}) {
    if (equalsIgnoringCase(base, device)) return true;
  }
  if (base.size() != 4 || !isPortDigit(base[3])) return false;
  return equalsIgnoringCase(base.substr(0, 3), "com") || equalsIgnoringCase(base.substr(0, 3), "lpt");
}

bool endsInDotOrBlank(std::string_view part) {
  return part != "." && !part.empty() && (part.back() == '.' || part.back() == ' ');
}

NameVerdict judgePart(std::string_view part) {
  if (part == "..") return NameVerdict::kOutsideDataDirectory;
  if (isDeviceName(part)) return NameVerdict::kDeviceName;
  if (endsInDotOrBlank(part)) return NameVerdict::kEndsInDotOrBlank;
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
  if (!text.empty() && isSeparator(text[0])) return NameVerdict::kOutsideDataDirectory;
  if (text.size() >= 2 && text[1] == ':' && isDriveLetter(text[0])) {
    return NameVerdict::kOutsideDataDirectory;
  }
  if (text.find(':') != std::string_view::npos) return NameVerdict::kHoldsColon;

  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < text.size() && !isSeparator(text[end])) ++end;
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
