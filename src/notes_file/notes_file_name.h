#pragma once
// Which names may become a notes file: a .csv file (or a name without an
// extension) in the data directory or a folder below it, never a device.
// The same rule in every build, whatever the system would accept; only where
// a character starts follows the ANSI code page.

#include <cstddef>
#include <string_view>

enum class NameVerdict {
  kAccepted,
  kNoFileName,            // empty, or ends in a folder; the system fails it, no reason to give
  kOutsideDataDirectory,  // absolute, rooted, a drive, a UNC or device prefix, a ".." part
  kHoldsColon,            // a stream, or a drive in the middle
  kEndsInDotOrBlank,      // Windows would strip it and write another name
  kNotCsv,                // an extension other than .csv
  kDeviceName,            // CON, PRN, AUX, NUL, COM0-9, LPT0-9 in any part
};

// Judges the name as entered, character by character in the ANSI code page;
// never touches the file system.
NameVerdict judgeNotesFileName(const char* name) noexcept;

// Where the name's last part starts: after its last separator, or at 0.
std::size_t lastPartStart(std::string_view name) noexcept;

// The flag-1 log line that explains a refusal; null when there is none to give.
const char* refusalText(NameVerdict verdict) noexcept;
