#pragma once
// Puts a scenario into the simulated host: the chart and its data before the
// first call, the user's input changes once the study has declared its inputs.

#include "hostsim/host.h"
#include "hostsim/scenario.h"

namespace hostsim {

// Symbol, chart number, tick size, value format, subgraph values and drawings.
void setUpChart(Host& host, const Scenario& scenario);

// Each change names an input by index or by the name the module gave it, and
// its value must suit the value type the module declared. Throws ScenarioError
// naming the field; changes before it stay made. A custom-list choice keeps
// pointing at its text in `scenario`, which must outlive the host's calls.
void applyInputChanges(Host& host, const Scenario& scenario);

}  // namespace hostsim
