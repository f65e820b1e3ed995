#pragma once
// Whole files as bytes, for the programs around the simulated host.

#include <filesystem>
#include <optional>
#include <string>

namespace hostsim {

// The file's bytes; nullopt when it cannot be opened.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace hostsim
