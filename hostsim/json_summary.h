#pragma once
// The machine-readable summary of one export (hostsim --json).

#include <string>

#include "hostsim/run_report.h"

namespace hostsim {

// A JSON object, indented, ending in a line break. Bytes that are not UTF-8
// (a log line cut inside a character) become U+FFFD.
std::string summaryJson(const RunReport& report);

}  // namespace hostsim
