#pragma once
// The hostsim command: one export of the study, run from a scenario file the
// way the host runs it, with the module's log printed as it comes.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "hostsim/command_line.h"

namespace hostsim {

// `args` without the program name; `in` is read for the scenario "-".
// Progress and the summary go to `out`; warnings, the module's error lines
// and problems of the command itself go to `err`. Runs in the output folder
// and returns to the current folder before it returns. Never throws.
int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) noexcept;

}  // namespace hostsim
