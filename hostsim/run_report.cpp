/*
 * Completes a report from the module's log and the file named in it, and words the result as one
 * line. completeReport runs readLog before readFile, because the log supplies the file name and
 * the sign that the export ended; the warning and the status then rest on what both found.
 * summaryLine expects a completed report.
 */
#include "hostsim/run_report.h"

#include <filesystem>
#include <map>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "hostsim/level_sources.h"
#include "platform/text_code_page.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void readLog(RunReport& report) {
  const std::string created = "File created in Data directory : ";
  std::map<std::string, std::size_t> updatesPerLevel;
  for (const LogLine& line : report.log) {
    if (line.flag != 0) ++report.errorLines;
    if (line.text == "export:out") report.exportEnded = true;
    if (startsWith(line.text, created)) report.fileName = line.text.substr(created.size());
    if (startsWith(line.text, "writeLine level[")) ++report.rows;
    if (const std::optional<std::string> price = updatedLevel(line.text)) ++updatesPerLevel[*price];
  }
  for (const auto& level : updatesPerLevel) {
    // One update is the ordinary case; a second for the same price text makes the level a merged
    // one.
    if (level.second > 1) report.mergedPrices.insert(level.first);
  }
}

void readFile(RunReport& report) {
  if (!report.fileName) return;
  const fs::path path = fs::u8path(*report.fileName);
  std::error_code noSize;
  const std::uintmax_t bytes = fs::file_size(path, noSize);
  // A file that cannot be measured leaves size and table empty without an error; summaryLine then
  // prints 0 bytes.
  if (noSize) return;
  report.fileBytes = bytes;
  // Without the end line the file at this path may be left from an earlier export, so its size is
  // noted but its rows are not read.
  if (!report.exportEnded) return;
  const std::optional<std::string> content = readFileBytes(path);
  // Converted before parsing, so that notes and prices can be compared with the UTF-8 texts of the
  // report.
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
    // The table promises rows as long as its header, not that the header reaches the note column.
    if (row.size() > kNoteColumn && isFillNote(row[kNoteColumn])) ++fills;
  }
  return fills;
}

std::vector<LogLine> logInUtf8(const std::vector<LogLine>& log) {
  std::vector<LogLine> lines;
  lines.reserve(log.size());
  for (const LogLine& line : log) lines.push_back(LogLine{platform::fromAnsiCodePage(line.text), line.flag});
  return lines;
}

void completeReport(RunReport& report) {
  readLog(report);
  readFile(report);
  // wroteFile() is asked first, as it ensures that the file name below can be dereferenced.
  if (report.wroteFile() && report.rows == 0) {
    report.warnings.push_back("the export wrote no levels: " + *report.fileName +
                              " holds the header row only");
  }
  // Error lines fail the run even when the file was written; a warning alone does not.
  report.status = !report.wroteFile() || report.errorLines > 0 ? kExportFailed : kExportRan;
}

std::string summaryLine(const RunReport& report) {
  if (!report.wroteFile()) {
    return "summary: export failed: " +
           (report.errorLines > 0 ? counted(report.errorLines, "error line") : "no export ran") +
           "; " + unfinishedFile(report);
  }
  std::string line = "summary: wrote " + *report.fileName + " (" +
                     std::to_string(report.fileBytes.value_or(0)) +
                     " bytes): " + counted(report.rows, "row") + ", " +
                     std::to_string(report.mergedPrices.size()) +
                     (report.mergedPrices.size() == 1 ? " level" : " levels") + " merged";
  if (report.errorLines > 0) line += "; " + counted(report.errorLines, "error line") + " above";
  return line;
}

}  // namespace hostsim
