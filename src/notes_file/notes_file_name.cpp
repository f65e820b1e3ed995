#include "notes_file/notes_file_name.h"

#include "platform/lead_byte.h"

NameVerdict judgeNotesFileName(const char* name) noexcept {
  return names::judgeFileName(name, platform::isLeadByte).verdict;
}

std::size_t lastPartStart(std::string_view name) noexcept {
  return names::lastPartStart(name, platform::isLeadByte);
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
