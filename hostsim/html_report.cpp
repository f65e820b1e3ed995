/*
 * Turns a finished RunReport into the notes page and has htmlPage render it. The table's rows
 * become the levels, the counters become the facts, and the kept log lines become flagged text.
 * Merge marks and sources are looked up by a row's price text and fill marks by its note, so the
 * report must have gone through completeReport first, which reads the table and fills
 * mergedPrices.
 */
#include "hostsim/html_report.h"

#include <algorithm>

#include "notes_page/html_page.h"

namespace hostsim {

namespace {

std::vector<PageLevel> levelsOf(const RunReport& report) {
  std::vector<PageLevel> levels;
  if (!report.table) return levels;
  for (const std::vector<std::string>& row : report.table->rows) {
    ShownFields fields;
    // Takes the first kShownColumns fields, so a row must have at least that many.
    std::copy(row.begin(), row.begin() + kShownColumns, fields.begin());
    // The level is added only at the end of the pass, so size() + 1 numbers the rows from 1.
    PageLevel level = pageLevel(levels.size() + 1, std::move(fields), report.tickSize);
    level.merged = report.mergedPrices.count(level.price) != 0;
    level.fill = report.isFillNote(level.note);
    level.source = report.sources.of(level.price);
    levels.push_back(std::move(level));
  }
  return levels;
}

// The order of the tests matters: a table is read only after a file was written, so the last text
// is left for a file that was read.
std::string noRowsOf(const RunReport& report) {
  if (!report.wroteFile()) return "the export wrote no file";
  if (!report.table) return "the file does not read as a notes file";
  return "the file holds the header row only";
}

std::vector<PageFact> factsOf(const RunReport& report) {
  std::vector<PageFact> facts = {
      {std::to_string(report.rows), "rows"},
      {std::to_string(report.mergedPrices.size()), "levels merged"},
      {std::to_string(report.fillLevels()), "fill levels"},
      {std::to_string(report.errorLines), "error lines"},
      {std::to_string(report.warnings.size()), "warnings"},
      {report.fileBytes ? std::to_string(*report.fileBytes) : "-", "bytes"},
  };
  if (report.linesLeftOut > 0) facts.push_back({std::to_string(report.linesLeftOut), "log lines not listed"});
  return facts;
}

std::vector<PageLogLine> logOf(const RunReport& report) {
  std::vector<PageLogLine> log;
  for (const LogLine& line : report.log) log.push_back(PageLogLine{line.text, line.flag != 0});
  if (report.linesLeftOut > 0) {
    log.push_back(PageLogLine{"... and " + counted(report.linesLeftOut, "more line") + ", not listed",
                              false});
  }
  return log;
}

}  // namespace

std::string htmlReport(const RunReport& report) {
  NotesPage page;
  page.heading = "Notes export";
  page.name = report.fileName.value_or("");
  page.byline = report.moduleName + ", interface " + std::to_string(report.moduleVersion) +
                " \u00B7 scenario " + report.scenario + " \u00B7 data folder " + report.dataFolder;
  page.verdict = report.status == 0 ? PageVerdict::kWell : PageVerdict::kFailed;
  page.status = summaryLine(report);
  page.facts = factsOf(report);
  page.levels = levelsOf(report);
  // Built from the finished levels, so it has to follow levelsOf.
  page.symbols = symbolsOf(page.levels);
  page.tickSize = report.tickSize;
  page.noRows = noRowsOf(report);
  page.warnings = report.warnings;
  page.log = logOf(report);
  return htmlPage(page);
}

}  // namespace hostsim
