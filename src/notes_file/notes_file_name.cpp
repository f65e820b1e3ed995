#include "notes_file/notes_file_name.h"

#include "log_texts/log_texts.h"
#include "platform/lead_byte.h"

NameVerdict judgeNotesFileName(const char* name) noexcept {
  return names::judgeFileName(name, platform::isLeadByte).verdict;
}

std::size_t lastPartStart(std::string_view name) noexcept {
  return names::lastPartStart(name, platform::isLeadByte);
}

const char* refusalText(NameVerdict verdict) noexcept {
  switch (verdict) {
    case NameVerdict::kAccepted:
    case NameVerdict::kNoFileName:
      return nullptr;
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
  }
  return nullptr;
}
