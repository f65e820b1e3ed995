#pragma once
// The hostsim command line, parsed with CLI11.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostsim {

enum CommandStatus : int {
  kExportRan = 0,     // the export ran to its end and no error line was logged
  kExportFailed = 1,  // the module logged an error line, or no export ran
  kCommandError = 2,  // bad arguments, an invalid scenario, a module that does not load
};

struct Options {
  std::string scenario;  // "-" for standard input
  std::optional<std::string> module;
  std::string outDir = ".";
  std::optional<std::string> json;    // "-" for standard output
  std::optional<std::string> report;  // the HTML page
  bool quiet = false;
  bool version = false;
  bool listInputs = false;  // `hostsim inputs` or --list-inputs
  bool help = false;        // the help text was printed
};

// The line is refused; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program name. Prints the help text to `out` for --help.
// Throws UsageError.
Options parseCommandLine(const std::vector<std::string>& args, std::ostream& out);

}  // namespace hostsim
