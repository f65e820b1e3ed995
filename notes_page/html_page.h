#pragma once
// One self-contained HTML page of a notes file, for hostsim's report of an
// export and for the viewer alike: the levels on a price ladder, every row of
// the file in a table, what keeps the file from importing, the warnings and,
// for an export, the log. Texts in UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notes_page/page_levels.h"

struct PageFact {
  std::string value;
  std::string label;
};

struct PageLogLine {
  std::string text;
  bool error = false;
};

struct NotesPage {
  std::string heading;  // "Notes export", "Notes file"
  std::string symbol;
  std::string byline;   // who made the page and from what
  bool ok = true;       // how the status reads: well, or failed
  std::string status;
  std::vector<PageFact> facts;
  std::vector<PageLevel> levels;  // every row of the file, in file order
  std::optional<float> tickSize;
  std::string noRows;                 // why there are no rows, when there are none
  std::vector<std::string> problems;  // what keeps the file from importing
  std::vector<std::string> warnings;
  std::optional<std::vector<PageLogLine>> log;
};

// The whole page: inline styles and SVG, no scripts, nothing loaded from
// elsewhere; light or dark as the reader's system prefers, and a print style.
std::string htmlPage(const NotesPage& page);
