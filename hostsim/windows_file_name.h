#pragma once
// The names of a notes file that the study on Windows refuses, so that the
// Linux build of the simulated host can warn of them.

#include <optional>
#include <string>

namespace hostsim {

// Why the study on Windows would refuse the name; nullopt for a name it takes.
std::optional<std::string> windowsRefusal(const std::string& name);

}  // namespace hostsim
