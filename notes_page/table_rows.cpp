/*
 * Chooses which level indexes a table shows: all of them for a short page, otherwise both ends
 * plus the leading rows of each finding, gathered out of order and sorted last.
 */
#include "notes_page/table_rows.h"

#include <algorithm>

std::vector<std::size_t> tableRows(const NotesPage& page) {
  const std::size_t count = page.levels.size();
  std::vector<std::size_t> shown;
  if (count <= kAllRowsShown) {
    shown.resize(count);
    for (std::size_t i = 0; i < count; ++i) shown[i] = i;
    return shown;
  }
  for (std::size_t i = 0; i < kEndRowsShown; ++i) {
    shown.push_back(i);
    shown.push_back(count - 1 - i);
  }
  // Row numbers to indexes: the levels are in file order, numbers ascending.
  const auto indexOf = [&](std::size_t row) {
    return static_cast<std::size_t>(
        std::lower_bound(page.levels.begin(), page.levels.end(), row,
                         [](const PageLevel& level, std::size_t number) { return level.row < number; }) -
        page.levels.begin());
  };
  for (const PageFinding& finding : page.findings) {
    const std::size_t first = std::min(finding.rows.size(), kFindingRowsShown);
    for (std::size_t i = 0; i < first; ++i) {
      const std::size_t index = indexOf(finding.rows[i]);
      // lower_bound gives the first level numbered at or above the row, so a row without a level
      // would land on a later one; the equality test drops it.
      if (index < count && page.levels[index].row == finding.rows[i]) shown.push_back(index);
    }
  }
  // unique drops only adjacent repeats, hence the sort first.
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  return shown;
}
