#pragma once
// One self-contained HTML page of an export (hostsim --report): the levels on
// a price ladder, the rows of the notes file, the summary and the log.

#include <string>

#include "hostsim/run_report.h"

namespace hostsim {

// The whole page: inline styles and SVG, no scripts, nothing loaded from elsewhere.
std::string htmlReport(const RunReport& report);

}  // namespace hostsim
