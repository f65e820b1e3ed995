#pragma once
// What one export did, as the command reports it: from the module's log, read
// as it arrives, and the notes file it left in the data folder. Texts in
// UTF-8. What is kept of the log is bounded, however long the export logs.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostsim/host.h"
#include "hostsim/level_sources.h"
#include "notes_reader/notes_reader.h"

namespace hostsim {

struct RunReport {
  std::string moduleName;
  std::int32_t moduleVersion = 0;
  std::string scenario;  // as given on the command line
  std::string dataFolder;
  float tickSize = 0;
  // The first kListedLines lines of the log; the rest are counted.
  static constexpr std::size_t kListedLines = 10000;
  std::vector<LogLine> log;
  std::size_t linesLeftOut = 0;
  // The first kListedLines error lines; errorLines counts them all.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::size_t errorLines = 0;
  bool exportEnded = false;                // "export:out" was logged
  std::optional<std::string> fileName;     // the file the module created
  std::optional<std::uintmax_t> fileBytes; // when it is there
  std::size_t rows = 0;                    // one per writeLine line
  std::set<std::string> mergedPrices;      // price texts that more than one level reached
  LevelSources sources;
  std::string fillText;                    // the note of fill levels
  std::optional<NotesTable> table;         // the file's rows, when it reads as a notes file
  int status = 0;

  bool wroteFile() const { return exportEnded && fileName.has_value(); }
  bool isFillNote(const std::string& note) const { return !fillText.empty() && note == fillText; }
  std::size_t fillLevels() const;

  // One log line as the module logged it, in UTF-8.
  void readLine(const LogLine& line);

  std::map<std::string, std::size_t> updatesPerLevel;  // of the lines read so far
};

// After the run's last log line: reads the file (run in the data folder) and
// sets the status.
void completeReport(RunReport& report);

// "1 row", "2 rows".
std::string counted(std::size_t count, const std::string& noun);

// The one summary line, "summary: wrote ..." or "summary: export failed: ...".
std::string summaryLine(const RunReport& report);

}  // namespace hostsim
