#pragma once
// What a notes file holds that may keep the importing application from
// placing its notes, where it differs from the file the study writes, and
// what only reads badly: each kind once, with the rows it concerns, its
// likely effect and what to do. We know what the study writes, not what the
// importer accepts: the words say "may".

#include <cstddef>
#include <string>
#include <vector>

#include "notes_page/html_page.h"
#include "notes_reader/decimal_price.h"
#include "notes_reader/notes_reader.h"

namespace viewer {

// What the findings need of a row's price, read once with its level.
struct PriceReading {
  DecimalPrice::Reading reading = DecimalPrice::kNotDecimal;
  std::size_t decimals = 0;
  bool decimalComma = false;
};

// The findings of a file, in the order to list them; marks each of
// `levels` (one per row of `file`, in its order, `prices` beside them) with
// those that concern it. `utf8Text`: the texts are UTF-8 and not ASCII alone.
std::vector<PageFinding> importFindings(const NotesFile& file, bool utf8Text,
                                        const std::vector<PriceReading>& prices,
                                        std::vector<PageLevel>& levels);

// Rows of the findings that may keep a note from being placed.
std::size_t placementProblemRows(const std::vector<PageFinding>& findings);

// "rows 5, 9 and 3 more".
std::string rowsText(const std::vector<std::size_t>& rows);

}  // namespace viewer
