#pragma once
// The page of an export (hostsim --report): the notes page of the file the
// export wrote, headed by the module and its interface, with the summary, the
// warnings, the log and where each level came from.

#include <string>

#include "hostsim/run_report.h"

namespace hostsim {

// The whole page: inline styles and SVG, no scripts, nothing loaded from elsewhere.
std::string htmlReport(const RunReport& report);

}  // namespace hostsim
