#pragma once
// The reliability tests run the module over the fault-injecting platform
// layer: linked in, or on Windows as a DLL built like the product. Heap
// requests count while the study function runs and stop counting inside every
// host operation it calls, so that a failure injected at the k-th request
// always hits the module, never the simulated host.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "hostsim/host.h"
#include "hostsim/study_module.h"

namespace eqtest {

// The module under test; its study function counts requests and records any
// exception that gets out of it.
const hostsim::StudyModule& countedModule();

// Whether an exception left the study function since the last question.
bool takeEscapedException();

// Puts uncounted forwarders in front of the host's operations and callbacks.
// Call right after constructing the host.
void countOnlyTheModule(hostsim::Host& host);

// Heap blocks that the host's records own: the study's name and description,
// and every input's name and string value. Between calls, these are the only
// blocks of the process heap that may be live.
std::size_t blocksOwnedByRecords(hostsim::Host& host);

// Log lines as "<flag> <text>", for readable comparisons.
std::vector<std::string> flaggedLines(const std::vector<hostsim::LogLine>& log);

// Makes a fresh folder the current directory for the life of the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace eqtest
