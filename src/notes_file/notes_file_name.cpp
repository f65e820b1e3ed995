/*
 * Ties the general name rule to the platform's ANSI code page, so that callers pass only names,
 * and turns its verdicts into log texts. Judging reads the name alone; the alias check needs the
 * long form from the caller.
 */
#include "notes_file/notes_file_name.h"

#include "platform/file_name_text.h"
#include "log_texts/log_texts.h"
#include "platform/lead_byte.h"

namespace {

constexpr names::CodePage kAnsiCodePage{platform::isLeadByte, platform::singleCharacter};

}  // namespace

NameVerdict judgeNotesFileName(const char* name) noexcept {
  return names::judgeFileName(name, kAnsiCodePage).verdict;
}

std::size_t lastPartStart(std::string_view name) noexcept {
  return names::lastPartStart(name, platform::isLeadByte);
}

bool isOwnLastPart(std::string_view name, std::string_view longName) noexcept {
  // Each name is cut at its own last separator, so folders may differ: "PROGRA~1/notes.csv"
  // matches "Program Files/notes.csv", but "SETTIN~1.CSV" does not match "settings.csv".
  return platform::sameFileName(name.substr(lastPartStart(name)),
                                longName.substr(lastPartStart(longName)));
}

const char* refusalText(NameVerdict verdict) noexcept {
  switch (verdict) {
    case NameVerdict::kOutsideDataDirectory:
      return kOutsideDataDirectoryText;
    case NameVerdict::kHoldsColon:
      return kHoldsColonText;
    case NameVerdict::kEndsInDotOrBlank:
      return kEndsInDotOrBlankText;
    case NameVerdict::kNotCsv:
      return kNotCsvText;
    case NameVerdict::kDeviceName:
      return kDeviceNameText;
    case NameVerdict::kAccepted:
    case NameVerdict::kNoFileName:
      break;
  }
  return nullptr;
}
