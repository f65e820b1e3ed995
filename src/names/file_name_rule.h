#pragma once
// Which names may become a notes file: a .csv file (or a name without an
// extension) in the data directory or a folder below it, never a device. The
// same rule in every build, whatever the system would accept; only where a
// character starts and which character it is follow the code page of the
// name, which the caller tells.

#include <cstddef>
#include <string_view>

#include "names/windows_names.h"

namespace names {

enum class NameVerdict {
  kAccepted,
  kNoFileName,            // empty, or ends in a folder; the system fails it, no reason to give
  kOutsideDataDirectory,  // absolute, rooted, a drive, a UNC or device prefix, a ".." part
  kHoldsColon,            // a stream, or a drive in the middle
  kEndsInDotOrBlank,      // Windows would strip it and write another name
  kNotCsv,                // an extension other than .csv
  kDeviceName,            // CON, PRN, AUX, NUL, COM0-9, LPT0-9 in any part
};

// Whether a byte begins a two-byte character of the name's code page.
using LeadByteTest = bool (*)(char c) noexcept;

// How the name's bytes read as characters of its code page.
struct CodePage {
  LeadByteTest isLeadByte;
  CharacterOf characterOf;
};

struct NameJudgement {
  NameVerdict verdict;
  std::size_t part;  // the part the verdict is about, counted from 0; 0 for the whole name
};

// Judges the name as entered, character by character; never touches the file system.
NameJudgement judgeFileName(std::string_view name, const CodePage& codePage) noexcept;

// Where the name's last part starts: after its last separator, or at 0.
std::size_t lastPartStart(std::string_view name, LeadByteTest isLeadByte) noexcept;

}  // namespace names
