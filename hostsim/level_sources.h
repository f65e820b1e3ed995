#pragma once
// Where each level of an export came from, as the module's log tells it, read
// line by line as the log arrives: a level slot, or a line, ray or rectangle
// drawn on a chart.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

// The price text of an "updateLevels level[...]" line; nullopt for any other line.
std::optional<std::string> updatedLevel(const std::string& line);

class LevelSources {
 public:
  // A level lists this many sources at most; the rest are counted.
  static constexpr std::size_t kListedPerLevel = 8;

  // One log line, in the order the module logged them.
  void read(const std::string& line);

  // "level slot 3; chart 2, line \"Weekly Open\"": each listed source once,
  // in the order the module reached them, then "and 5 more" for the reaches
  // past the listed ones (not kept, so a source met twice counts twice).
  // Empty for a price that no source reached.
  std::string of(const std::string& price) const;

 private:
  struct Listed {
    std::vector<std::string> sources;
    std::size_t more = 0;
  };

  void drawing(const char* kind, const std::string& text);

  std::string chart_;
  std::string current_;  // the source the lines that follow belong to
  std::map<std::string, Listed> byPrice_;
};

}  // namespace hostsim
