#pragma once
// The hostsim command: one export of the study, run from a scenario file the
// way the host runs it, with the module's log printed as it comes.

#include <ostream>
#include <string>
#include <vector>

namespace hostsim {

enum CommandStatus : int {
  kExportRan = 0,     // the export ran to its end and no error line was logged
  kExportFailed = 1,  // the module logged an error line, or no export ran
  kCommandError = 2,  // bad arguments, an invalid scenario, a module that does not load
};

// `args` without the program name. The module's log, the calls and the summary
// go to `out`; problems of the command itself go to `err`. Runs in the output
// folder and returns to the current folder before it returns.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hostsim
