#pragma once
// Where each level of an export came from, as the module's log tells it: a
// level slot, or a line, ray or rectangle drawn on a chart.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/host.h"

namespace hostsim {

// The price text of an "updateLevels level[...]" line; nullopt for any other line.
std::optional<std::string> updatedLevel(const std::string& line);

// By price text: "level slot 3", "chart 2, line \"Weekly Open\"", each
// source once, in the order the module reached them, joined by "; ".
std::map<std::string, std::string> levelSources(const std::vector<LogLine>& log);

}  // namespace hostsim
