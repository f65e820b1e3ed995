#pragma once
// The notes file's name rule (names/file_name_rule.h) in the ANSI code page
// the study's names are in, and the reasons it gives for a refusal.

#include <cstddef>
#include <string_view>

#include "names/file_name_rule.h"

using names::NameVerdict;

// Judges the name as entered, character by character in the ANSI code page;
// never touches the file system.
NameVerdict judgeNotesFileName(const char* name) noexcept;

// Where the name's last part starts: after its last separator, or at 0.
std::size_t lastPartStart(std::string_view name) noexcept;

// The flag-1 log line that explains a refusal; null when there is none to give.
const char* refusalText(NameVerdict verdict) noexcept;
