#pragma once
// The study's inputs as the charting program shows them after the defaults
// call (hostsim inputs): index, name, type and default.

#include <ostream>
#include <string>

#include "hostsim/host.h"

namespace hostsim {

// A table, one input a line, its texts as a terminal may show them.
void printInputs(Host& host, std::ostream& out);

// The same as a JSON list, ending in a line break.
std::string inputsJson(Host& host);

}  // namespace hostsim
