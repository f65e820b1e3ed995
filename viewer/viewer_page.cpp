/*
 * Builds the complete page model for one parsed notes file; nothing is written out here. A single
 * pass over the rows yields the levels and, in step with them, the price readings. The findings
 * are worked out from both, and the verdict, status line and facts are then derived from what the
 * page already holds. The helpers keep no state of their own, so viewerPage has to fill the page
 * in that order.
 */
#include "viewer/viewer_page.h"

#include <sstream>

#include "viewer/file_texts.h"
#include "viewer/import_checks.h"

namespace viewer {

namespace {

// The levels of the rows, and their prices as the findings need them.
std::vector<PageLevel> levelsOf(const NotesFile& file, const FileTexts& texts,
                                std::optional<float> tickSize, std::vector<PriceReading>& prices) {
  std::vector<PageLevel> levels;
  levels.reserve(file.rows.size());
  prices.reserve(file.rows.size());
  for (const NotesRow& row : file.rows) {
    ShownFields fields;
    for (std::size_t column = 0; column < kShownColumns; ++column) {
      fields[column] = texts(row.fields[column]);
    }
    const DecimalPrice price = decimalPrice(fields[kPriceColumn], file.separator == ';');
    // One entry per row, pushed together with the level, so the same index in both vectors means
    // the same row.
    prices.push_back(PriceReading{price.reading, price.decimals, price.decimalComma});
    // The fields are moved away here, so the price has to be read from them first.
    levels.push_back(pageLevel(row.number, std::move(fields), price, tickSize));
  }
  return levels;
}

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::size_t countOf(const std::vector<PageFinding>& findings, FindingSeverity severity) {
  std::size_t count = 0;
  for (const PageFinding& finding : findings) count += finding.severity == severity ? 1 : 0;
  return count;
}

// Adds up row lists where countOf counts findings: one finding that names rows 3, 5 and 9 gives 3
// here and 1 there.
std::size_t rowsOf(const std::vector<PageFinding>& findings, FindingSeverity severity) {
  std::size_t rows = 0;
  for (const PageFinding& finding : findings) {
    if (finding.severity == severity) rows += finding.rows.size();
  }
  return rows;
}

std::string statusOf(const NotesPage& page) {
  if (page.levels.empty()) return "no rows: the file holds the header row only";
  const std::size_t problemRows = placementProblemRows(page.findings);
  std::string status;
  if (problemRows > 0) {
    status = "import problems on " + counted(problemRows, "row") + " of " +
             std::to_string(page.levels.size()) + ": some notes may not be placed";
  } else {
    status = "no import problems in " + counted(page.levels.size(), "row");
  }
  // Differences count findings, not rows. With 12 rows, no problems, one difference and 3
  // low-contrast rows the result is "no import problems in 12 rows; 1 difference from the study's
  // file; 3 notes hard to read".
  const std::size_t differences = countOf(page.findings, FindingSeverity::kDifference);
  if (differences > 0) {
    status += "; " + counted(differences, "difference") + " from the study's file";
  }
  const std::size_t hard = rowsOf(page.findings, FindingSeverity::kReadability);
  if (hard > 0) status += "; " + std::string(hard == 1 ? "1 note" : std::to_string(hard) + " notes") + " hard to read";
  return status;
}

PageVerdict verdictOf(const NotesPage& page) {
  // Tested first, because a file without rows has no problem rows either and would otherwise pass
  // as kWell.
  if (page.levels.empty()) return PageVerdict::kNeutral;
  return placementProblemRows(page.findings) > 0 ? PageVerdict::kFailed : PageVerdict::kWell;
}

std::string bylineOf(const std::string& fileName, std::optional<float> tickSize) {
  std::ostringstream byline;
  byline << "ExportQuenlorView " << EQ_PROJECT_VERSION << " \u00B7 " << fileName << " \u00B7 ";
  // Tests whether a size was given, not its value.
  if (tickSize) {
    byline << "tick size " << *tickSize;
  } else {
    byline << "no tick size given: gaps in price";
  }
  return byline.str();
}

std::vector<PageFact> factsOf(const NotesPage& page, const NotesFile& file, std::size_t bytes) {
  std::vector<PageFact> facts = {
      {std::to_string(page.levels.size()), "rows"},
      {std::to_string(placementProblemRows(page.findings)), "rows with import problems"},
      {std::to_string(countOf(page.findings, FindingSeverity::kDifference)), "differences"},
      {std::to_string(rowsOf(page.findings, FindingSeverity::kReadability)), "low contrast"}};
  if (!file.blankLines.empty()) facts.push_back({std::to_string(file.blankLines.size()), "blank lines"});
  facts.push_back({std::to_string(bytes), "bytes"});
  return facts;
}

const char kRowNumbers[] =
    "Row 1 is the first row after the header (a spreadsheet's row 2); blank lines count.";

}  // namespace

NotesPage viewerPage(const std::string& fileName, const std::string& bytes, NotesFile&& file,
                     std::optional<float> tickSize) {
  const FileTexts texts(bytes);
  NotesPage page;
  page.heading = "Notes file";
  page.name = fileName;
  std::vector<PriceReading> prices;
  page.levels = levelsOf(file, texts, tickSize, prices);
  page.symbols = symbolsOf(page.levels);
  page.byline = bylineOf(fileName, tickSize);
  page.tickSize = tickSize;
  // Has to come before the verdict, status and facts, which would otherwise count from an empty
  // list.
  page.findings = importFindings(file, texts.utf8Text(), prices, page.levels);
  page.verdict = verdictOf(page);
  page.status = statusOf(page);
  // The size is that of the raw input, not of the UTF-8 text.
  page.facts = factsOf(page, file, bytes.size());
  page.noRows = "the file holds the header row only";
  page.rowNumbers = kRowNumbers;
  return page;
}

}  // namespace viewer
