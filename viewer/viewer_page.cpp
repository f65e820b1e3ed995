/*
 * Assembles the NotesPage that the HTML writer turns into a page. viewerPage converts the rows to
 * levels, lets import_checks find the problems and warnings, and derives the status and the facts
 * from what was gathered. The steps build on one another: problems are marked on the levels, and
 * statusOf reads both finished lists.
 */
#include "viewer/viewer_page.h"

#include <sstream>

#include "viewer/file_texts.h"
#include "viewer/import_checks.h"

namespace viewer {

namespace {

std::vector<PageLevel> levelsOf(const std::vector<NotesRecord>& records, const FileTexts& texts,
                                std::optional<float> tickSize) {
  std::vector<PageLevel> levels;
  for (const NotesRecord& record : records) {
    if (record.row == 0) continue;
    std::vector<std::string> fields;
    for (const std::string& field : record.fields) fields.push_back(texts(field));
    // Every data row yields a level, even one without fields. viewerPage depends on this when it
    // finds the level of a row by its number.
    levels.push_back(pageLevel(record.row, fields, tickSize));
  }
  return levels;
}

std::size_t lowContrastNotes(const std::vector<PageLevel>& levels) {
  std::size_t count = 0;
  for (const PageLevel& level : levels) count += level.lowContrast() ? 1 : 0;
  return count;
}

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string statusOf(const NotesPage& page) {
  // Any problem hides the count of hard-to-read notes; with 3 problems and 2 warnings the status
  // speaks of "3 import problems" alone.
  if (!page.problems.empty()) {
    return counted(page.problems.size(), "import problem") +
           ": the importing application may not place every note";
  }
  std::string status = "no import problems in " + counted(page.levels.size(), "row");
  if (!page.warnings.empty()) status += "; " + counted(page.warnings.size(), "note") + " hard to read";
  return status;
}

std::string bylineOf(const std::string& fileName, std::optional<float> tickSize) {
  std::ostringstream byline;
  byline << "ExportQuenlorView " << EQ_PROJECT_VERSION << " \u00B7 " << fileName << " \u00B7 ";
  if (tickSize) {
    byline << "tick size " << *tickSize;
  } else {
    byline << "no tick size given: gaps in price";
  }
  return byline.str();
}

}  // namespace

NotesPage viewerPage(const std::string& fileName, const std::string& bytes,
                     const std::vector<NotesRecord>& records, std::optional<float> tickSize) {
  // Built from the bytes of the whole file, since the encoding is judged once for all fields.
  const FileTexts texts(bytes);
  NotesPage page;
  page.heading = "Notes file";
  page.levels = levelsOf(records, texts, tickSize);
  // A level exists just for a record after the header, so records[1] is there once levels is not
  // empty. Without a first row, or with an empty one, the file name stands in for the symbol.
  page.symbol = page.levels.empty() || records[1].fields.empty() ? fileName
                                                                  : texts(records[1].fields.front());
  page.byline = bylineOf(fileName, tickSize);
  page.tickSize = tickSize;
  for (const ImportProblem& problem : importProblems(bytes, records, texts)) {
    // levels leaves out the header, so a problem on row 4 marks levels[3]. Row 0, the header or
    // the file as a whole, has no level to mark and is just listed.
    if (problem.row > 0) page.levels[problem.row - 1].importProblem = true;
    page.problems.push_back(problem.text);
  }
  page.warnings = readabilityWarnings(page.levels);
  page.ok = page.problems.empty();
  // Needs problems, warnings and levels in their final state, so it must stay below the lines that
  // fill them.
  page.status = statusOf(page);
  page.facts = {{std::to_string(page.levels.size()), "rows"},
                {std::to_string(page.problems.size()), "import problems"},
                {std::to_string(lowContrastNotes(page.levels)), "low contrast"},
                {std::to_string(bytes.size()), "bytes"}};
  page.noRows = "the file holds the header row only";
  return page;
}

}  // namespace viewer
