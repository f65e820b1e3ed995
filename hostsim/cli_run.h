#pragma once
// The hostsim command: one export of the study, run from a scenario file the
// way the host runs it, with the module's log printed as it comes.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/command_line.h"

namespace hostsim {

// `args` without the program name, as the command line gives them (in the
// ANSI code page on Windows); `in` is read for the scenario "-".
// Progress and the summary go to `out`; warnings, the module's error lines
// and problems of the command itself go to `err`. Runs in the output folder
// and returns to the current folder before it returns. Texts of the scenario
// and the study reach `out` and `err` with their control characters written
// out. Never throws.
int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) noexcept;

}  // namespace hostsim
