#pragma once
// The files one run reads (the scenario, the module) and writes (--report,
// --json, the notes file), so that no output takes the place of an input or
// of another output. Paths in UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/command_line.h"
#include "platform/replacing_file.h"

namespace hostsim {

class RunFiles {
 public:
  // Judged in the current folder, before the run enters the data folder.
  // Throws UsageError for an output that is an input or another output.
  RunFiles(const Options& options, const std::string& modulePath);

  // The notes file the inputs name, judged in the data folder (the current
  // folder by then), before the pick. Throws UsageError as above.
  void checkNotesFile(const std::string& name) const;

  // What no output may remove or replace: the scenario and the module.
  platform::KeptFiles kept() const { return {inputs_.data(), inputs_.size()}; }

 private:
  struct File {
    std::string label;  // "--report out/x.html", "the scenario a.json"
    std::filesystem::path absolute;
    std::optional<platform::FileIdentity> identity;  // when it exists
  };

  // What `file` overlaps, or nothing.
  const File* overlapOf(const File& file) const;

  std::vector<File> inputFiles_;
  std::vector<platform::FileIdentity> inputs_;
  std::vector<File> outputs_;
};

// The path as the system's calls take it: in the ANSI code page on Windows.
std::string systemPath(const std::string& utf8);

}  // namespace hostsim
