#pragma once
// Puts a scenario into the simulated host: the chart and its data before the
// first call, the user's input changes once the study has declared its inputs.

#include <cstdint>
#include <optional>
#include <string>

#include "hostsim/host.h"
#include "hostsim/scenario.h"

namespace hostsim {

// Symbol, chart number, tick size, value format, subgraph values and drawings.
void setUpChart(Host& host, const Scenario& scenario);

// As the host shows a study after its defaults call: each custom-list input
// with its declared item chosen.
void showDeclaredChoices(Host& host);

// The input the study declared under this name; none when it declared none.
std::optional<std::int32_t> inputNamed(Host& host, const std::string& name);

// Each change names an input by index or by the name the module gave it, and
// its value must suit the value type the module declared. Throws ScenarioError
// naming the field; changes before it stay made.
void applyInputChanges(Host& host, const Scenario& scenario);

}  // namespace hostsim
