/*
 * Reads a whole file into memory in binary mode, so that line ends arrive unchanged on Windows
 * too.
 */
#include "hostsim/file_bytes.h"

#include <fstream>
#include <sstream>

namespace hostsim {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace hostsim
