#pragma once
// The machine-readable summary of one export (hostsim --json).

#include <string>

#include "hostsim/run_report.h"

namespace hostsim {

// A JSON object, indented, ending in a line break. Bytes that are not UTF-8
// (a log line cut inside a character) become U+FFFD.
std::string summaryJson(const RunReport& report);

// A run that stopped before its export: an invalid scenario, a module that
// does not load, an output that cannot be written.
struct RunFailure {
  int status;
  std::string scenario;    // as given
  std::string dataFolder;  // as given
  std::string problem;     // the message, as on standard error
};

// The summary's fields, with no module, no file and the problem as the one
// error: a script finds the same object whatever happened.
std::string failureJson(const RunFailure& failure);

}  // namespace hostsim
