#include "notes_file/notes_file_name.h"

#include "platform/file_name_text.h"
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
  return platform::sameFileName(name.substr(lastPartStart(name)),
                                longName.substr(lastPartStart(longName)));
}

const char* refusalText(NameVerdict verdict) noexcept {
  switch (verdict) {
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
    case NameVerdict::kAccepted:
    case NameVerdict::kNoFileName:
      break;
  }
  return nullptr;
}
