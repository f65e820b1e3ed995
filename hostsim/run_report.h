#pragma once
// What one export did, as the command reports it: from the module's log and
// the notes file it left in the data folder. Texts in UTF-8.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostsim/host.h"
#include "notes_reader/notes_reader.h"

namespace hostsim {

struct RunReport {
  std::string moduleName;
  std::int32_t moduleVersion = 0;
  std::string scenario;  // as given on the command line
  std::string dataFolder;
  float tickSize = 0;
  std::vector<LogLine> log;
  std::vector<std::string> warnings;
  std::size_t errorLines = 0;
  bool exportEnded = false;                // "export:out" was logged
  std::optional<std::string> fileName;     // the file the module created
  std::optional<std::uintmax_t> fileBytes; // when it is there
  std::size_t rows = 0;                    // one per writeLine line
  std::set<std::string> mergedPrices;      // price texts that more than one level reached
  std::string fillText;                    // the note of fill levels
  std::optional<NotesTable> table;         // the file's rows, when it reads as a notes file
  int status = 0;

  bool wroteFile() const { return exportEnded && fileName.has_value(); }
  bool isFillNote(const std::string& note) const { return !fillText.empty() && note == fillText; }
  std::size_t fillLevels() const;
};

// The log lines as the module logged them, in UTF-8.
std::vector<LogLine> logInUtf8(const std::vector<LogLine>& log);

// Reads the log, then the file (run in the data folder); sets the status.
void completeReport(RunReport& report);

// "1 row", "2 rows".
std::string counted(std::size_t count, const std::string& noun);

// The one summary line, "summary: wrote ..." or "summary: export failed: ...".
std::string summaryLine(const RunReport& report);

}  // namespace hostsim
