#pragma once
// What changed since the notes file imported before: by price, compared as
// numbers, the levels added, gone, and those whose note, colours or
// alignment changed. Where a file holds a price twice, its first row counts.

#include <string>
#include <vector>

#include "notes_page/html_page.h"

namespace viewer {

// The levels of one file, and whether a comma in its prices is a decimal mark.
struct ComparedFile {
  std::vector<PageLevel>& levels;
  bool decimalComma;
};

// The changes from `older` to `newer`, whose levels it marks added or changed.
PageComparison compareLevels(const ComparedFile& older, const ComparedFile& newer,
                             const std::string& olderName);

}  // namespace viewer
