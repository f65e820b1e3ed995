#pragma once
// One self-contained HTML page of a notes file, for hostsim's report of an
// export and for the viewer alike: the summary and what to look at first,
// the levels on a price ladder, the rows of the file in a table, the
// warnings and, for an export, the log. Texts in UTF-8. The page stays far
// under 16 MiB whatever the file holds: the ladder and the table are bounded.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notes_page/page_levels.h"

// Bounds of the page; each part says what it left out.
constexpr std::size_t kAllRowsShown = 5000;    // a table longer than this is cut
constexpr std::size_t kEndRowsShown = 500;     // then: the first and the last rows
constexpr std::size_t kFindingRowsShown = 50;  // and the first rows of each finding
constexpr std::size_t kCellCharacters = 32;    // a longer text is shortened visibly
constexpr std::size_t kNoteCharacters = 100;   // a note's cell
constexpr std::size_t kSymbolsShown = 12;
constexpr std::size_t kChangesShown = 1000;    // of a comparison, the highest prices
constexpr std::size_t kPageBytesBound = 16u << 20;

struct PageFact {
  std::string value;
  std::string label;
};

struct PageLogLine {
  std::string text;
  bool error = false;
};

struct PageSymbol {
  std::string symbol;
  std::size_t rows = 0;
};

// In the order the page lists them.
enum class FindingSeverity {
  kPlacement,    // may keep a note from being placed
  kDifference,   // differs from the study's file: may change a note
  kReadability,  // imports, reads badly
};

// One kind of problem, said once for every row it concerns.
struct PageFinding {
  std::string id;  // "price-twice": its anchor, and the rows' data-findings
  FindingSeverity severity = FindingSeverity::kDifference;
  std::string title;               // "12 prices written with fewer decimals"
  std::string label;               // a word or two for the row: "fewer decimals"
  std::vector<std::size_t> rows;   // every row it concerns, in file order
  std::string detail;              // an example: "5258.5 where the others have 2 decimals"
  std::string effect;              // what it may do in the import
  std::string remedy;              // what to do
};

// One level that differs from the file compared with, by price.
struct PageChange {
  LevelChange kind = LevelChange::kChanged;
  std::string price;  // as the newer file writes it; the older for a level gone
  std::size_t oldRow = 0;  // 0 when the older file has none
  std::size_t newRow = 0;
  std::vector<std::string> was;  // "note Weekly Open", "background #ffff00", ...
  std::vector<std::string> is;
};

// What changed since an older file of the same levels.
struct PageComparison {
  std::string since;  // the older file's name
  std::vector<PageChange> changes;  // by price, highest first
  std::vector<PageLevel> gone;      // the older file's levels at prices the newer lacks
  std::vector<std::string> olderProblems;  // what may keep the older file's notes from being placed
  std::size_t added = 0;
  std::size_t changed = 0;
};

// "3 added, 1 gone, 2 changed since OLD.csv", or "no change since OLD.csv".
std::string comparisonSummary(const PageComparison& comparison);

enum class PageVerdict { kWell, kFailed, kNeutral };

struct NotesPage {
  std::string heading;  // "Notes export", "Notes file"
  std::string name;     // the file's name, in the title when no symbol is known
  std::vector<PageSymbol> symbols;  // most rows first
  std::string byline;   // who made the page and from what
  PageVerdict verdict = PageVerdict::kWell;
  std::string status;
  std::vector<PageFact> facts;
  std::vector<PageLevel> levels;  // every row of the file, in file order
  std::optional<float> tickSize;
  std::string noRows;             // why there are no rows, when there are none
  std::string rowNumbers;         // where row 1 is
  std::vector<PageFinding> findings;  // at most 32, in the order to list them
  std::vector<std::string> warnings;
  std::optional<std::vector<PageLogLine>> log;
  std::optional<PageComparison> comparison;
};

// The whole page: inline styles and SVG, no scripts, nothing loaded from
// elsewhere; light or dark as the reader's system prefers, and a print style
// that puts the summary, the findings and the ladder first.
std::string htmlPage(const NotesPage& page);

// The symbols of the levels with their row counts, most rows first.
std::vector<PageSymbol> symbolsOf(const std::vector<PageLevel>& levels);
