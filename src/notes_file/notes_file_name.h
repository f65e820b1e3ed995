#pragma once
// The notes file's name rule (names/file_name_rule.h) in the ANSI code page
// the study's names are in, the check of an existing file's long name, and
// the reasons it gives for a refusal.

#include <cstddef>
#include <string_view>

#include "names/file_name_rule.h"

using names::NameVerdict;

// Judges the name as entered, character by character in the ANSI code page;
// never touches the file system.
NameVerdict judgeNotesFileName(const char* name) noexcept;

// Where the name's last part starts: after its last separator, or at 0.
std::size_t lastPartStart(std::string_view name) noexcept;

// Whether `longName`, the long form the system gives of an existing name,
// ends in the name's own last part, letter case aside as the file system
// compares names; if not, the name is an 8.3 alias of another file.
bool isOwnLastPart(std::string_view name, std::string_view longName) noexcept;

// The flag-1 log line that explains a refusal; null when there is none to give.
const char* refusalText(NameVerdict verdict) noexcept;
