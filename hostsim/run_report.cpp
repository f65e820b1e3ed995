/*
 * Gathers what an export did in two stages. While it runs, readLine takes each log line and
 * updates the counters, the file name, the updates per price and the level sources. Afterwards
 * completeReport derives the merged prices, looks at the file on disk, adds warnings and sets the
 * status. summaryLine and the other outputs read the report only after that, since sizes, merges
 * and the table are not there earlier.
 */
#include "hostsim/run_report.h"

#include <filesystem>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The name is used as logged, so a relative one is found only while the data folder is current. A
// file whose size cannot be read leaves both the size and the table unset.
void readFile(RunReport& report) {
  if (!report.fileName) return;
  const fs::path path = fs::u8path(*report.fileName);
  std::error_code noSize;
  const std::uintmax_t bytes = fs::file_size(path, noSize);
  if (noSize) return;
  report.fileBytes = bytes;
  // The size is noted even for an unfinished export, but the content is not read: what stands
  // under that name need not come from this run.
  if (!report.exportEnded) return;
  const std::optional<std::string> content = readFileBytes(path);
  if (content) report.table = readNotesTable(platform::fromAnsiCodePage(*content));
}

// What became of the file of an export that did not end: the study writes
// beside it and replaces it only with a finished file.
std::string unfinishedFile(const RunReport& report) {
  if (!report.fileName) return "no file written";
  return *report.fileName + " was not replaced";
}

}  // namespace

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::size_t RunReport::fillLevels() const {
  std::size_t fills = 0;
  if (!table) return fills;
  for (const std::vector<std::string>& row : table->rows) {
    if (row.size() > kNoteColumn && isFillNote(row[kNoteColumn])) ++fills;
  }
  return fills;
}

// Errors and log lines are kept up to the limit while their counts go on, so errorLines, not
// errors.size(), tells how many there were.
void RunReport::readLine(const LogLine& line) {
  const std::string created = "File created in Data directory : ";
  if (line.flag != 0) {
    if (errors.size() < kListedLines) errors.push_back(line.text);
    ++errorLines;
  }
  if (log.size() < kListedLines) {
    log.push_back(line);
  } else {
    ++linesLeftOut;
  }
  if (line.text == "export:out") exportEnded = true;
  // A later line of this kind replaces the name, so the last file created is the one reported.
  if (startsWith(line.text, created)) fileName = line.text.substr(created.size());
  if (startsWith(line.text, "writeLine level[")) ++rows;
  // Counts updates by price text; completeReport takes a price with two or more as merged.
  if (const std::optional<std::string> price = updatedLevel(line.text)) ++updatesPerLevel[*price];
  sources.read(line.text);
}

void completeReport(RunReport& report) {
  for (const auto& level : report.updatesPerLevel) {
    if (level.second > 1) report.mergedPrices.insert(level.first);
  }
  readFile(report);
  if (report.wroteFile() && report.rows == 0) {
    // The name can be dereferenced here because wroteFile() is true only when there is one.
    report.warnings.push_back("the export wrote no levels: " + *report.fileName +
                              " holds the header row only");
  }
  // A finished file is not enough: a single error line also makes the run a failure, even though
  // summaryLine then still says "wrote".
  report.status = !report.wroteFile() || report.errorLines > 0 ? kExportFailed : kExportRan;
}

std::string summaryLine(const RunReport& report) {
  if (!report.wroteFile()) {
    return "summary: export failed: " +
           (report.errorLines > 0 ? counted(report.errorLines, "error line") : "no export ran") +
           "; " + unfinishedFile(report);
  }
  // For one merged price and twelve rows this reads "12 rows, 1 level merged". An unknown size is
  // printed as 0 bytes.
  std::string line = "summary: wrote " + *report.fileName + " (" +
                     std::to_string(report.fileBytes.value_or(0)) +
                     " bytes): " + counted(report.rows, "row") + ", " +
                     std::to_string(report.mergedPrices.size()) +
                     (report.mergedPrices.size() == 1 ? " level" : " levels") + " merged";
  if (report.errorLines > 0) line += "; " + counted(report.errorLines, "error line") + " above";
  return line;
}

}  // namespace hostsim
