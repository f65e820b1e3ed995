/*
 * Decides from the text alone whether a name may become a notes file. Checks on the whole name
 * come first, then each part between separators is judged from left to right, and the first
 * refusal ends the walk. Both the judging and the search for the last part advance by whole
 * characters of the caller's code page.
 */
#include "names/file_name_rule.h"

namespace names {

namespace {

// Where the character after the one at `at` starts. A lead byte at the very
// end stands alone.
std::size_t nextCharacter(std::string_view text, std::size_t at, LeadByteTest isLeadByte) {
  // The second byte of a character can equal a backslash, as 0x5C does in code page 932, and must
  // not split the name. The result never passes the text's end.
  return isLeadByte(text[at]) && at + 1 < text.size() ? at + 2 : at + 1;
}

// The first separator from `at` on, or the text's end.
std::size_t partEnd(std::string_view text, std::size_t at, LeadByteTest isLeadByte) {
  while (at < text.size() && !isPathSeparator(text[at])) at = nextCharacter(text, at, isLeadByte);
  return at;
}

bool holdsColon(std::string_view text, LeadByteTest isLeadByte) {
  for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at, isLeadByte)) {
    if (text[at] == ':') return true;
  }
  return false;
}

NameVerdict judgePart(std::string_view part, CharacterOf characterOf) {
  // This test precedes the one for stripped endings, which would also match ".." and give the
  // wrong reason.
  if (part == "..") return NameVerdict::kOutsideDataDirectory;
  if (isDeviceName(part, characterOf)) return NameVerdict::kDeviceName;
  if (isStrippedByWindows(part)) return NameVerdict::kEndsInDotOrBlank;
  return NameVerdict::kAccepted;
}

NameVerdict judgeLastPart(std::string_view lastPart) {
  if (lastPart.empty() || lastPart == ".") return NameVerdict::kNoFileName;
  const std::size_t dot = lastPart.rfind('.');
  if (dot == std::string_view::npos || sameIgnoringCase(lastPart.substr(dot), ".csv")) {
    return NameVerdict::kAccepted;
  }
  return NameVerdict::kNotCsv;
}

}  // namespace

NameJudgement judgeFileName(std::string_view name, const CodePage& codePage) noexcept {
  if (!name.empty() && isPathSeparator(name[0])) return {NameVerdict::kOutsideDataDirectory, 0};
  if (startsWithDriveLetter(name)) return {NameVerdict::kOutsideDataDirectory, 0};
  if (holdsColon(name, codePage.isLeadByte)) return {NameVerdict::kHoldsColon, 0};

  std::size_t start = 0;
  // For "sub/notes.csv", part 0 is "sub" (end 3), then part 1 runs from 4 to 13, the size, and is
  // judged as the file name. "sub/" leaves an empty last part, hence kNoFileName; empty parts in
  // the middle are accepted.
  for (std::size_t part = 0;; ++part) {
    const std::size_t end = partEnd(name, start, codePage.isLeadByte);
    const std::string_view text = name.substr(start, end - start);
    const NameVerdict verdict = judgePart(text, codePage.characterOf);
    if (verdict != NameVerdict::kAccepted) return {verdict, part};
    if (end == name.size()) return {judgeLastPart(text), part};
    start = end + 1;
  }
}

std::size_t lastPartStart(std::string_view name, LeadByteTest isLeadByte) noexcept {
  std::size_t start = 0;
  for (std::size_t end = partEnd(name, 0, isLeadByte); end < name.size();
       end = partEnd(name, start, isLeadByte)) {
    start = end + 1;
  }
  return start;
}

}  // namespace names
