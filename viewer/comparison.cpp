#include "viewer/comparison.h"

#include <algorithm>
#include <map>

#include "notes_reader/decimal_price.h"

namespace viewer {

namespace {

// Price key -> index of its first row; rows without a price compare by nothing.
std::map<std::string, std::size_t> firstRowsByPrice(const ComparedFile& file) {
  std::map<std::string, std::size_t> rows;
  for (std::size_t i = 0; i < file.levels.size(); ++i) {
    const DecimalPrice price = decimalPrice(file.levels[i].price, file.decimalComma);
    if (price.isPrice()) rows.emplace(price.key, i);
  }
  return rows;
}

// What the importer shows of a level, in words, one value each.
std::vector<std::string> shownValues(const PageLevel& level) {
  return {"note " + level.note, "colours " + level.foreground + " on " + level.background,
          "alignment " + level.alignment};
}

// The values that differ, of the older level and of the newer.
bool differences(const PageLevel& older, const PageLevel& newer, PageChange& change) {
  const std::vector<std::string> was = shownValues(older);
  const std::vector<std::string> is = shownValues(newer);
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i] == is[i]) continue;
    change.was.push_back(was[i]);
    change.is.push_back(is[i]);
  }
  return !change.was.empty();
}

// Of a change whose rows are still indexes.
double valueOf(const PageChange& change, const std::vector<PageLevel>& older,
               const std::vector<PageLevel>& newer) {
  const PageLevel& level = change.kind == LevelChange::kGone ? older[change.oldRow] : newer[change.newRow];
  return level.value.value_or(0);
}

// A level of the older file as the newer file's ladder draws it: gone, with
// none of the older file's findings.
PageLevel goneLevel(const PageLevel& level) {
  PageLevel gone = level;
  gone.change = LevelChange::kGone;
  gone.importProblem = false;
  gone.differs = false;
  gone.findings = 0;
  return gone;
}

}  // namespace

PageComparison compareLevels(const ComparedFile& older, const ComparedFile& newer,
                             const std::string& olderName) {
  PageComparison comparison;
  comparison.since = olderName;
  const std::map<std::string, std::size_t> olderRows = firstRowsByPrice(older);
  const std::map<std::string, std::size_t> newerRows = firstRowsByPrice(newer);
  // Indexes while sorting; row numbers once sorted.
  std::vector<PageChange> changes;
  for (const auto& [key, index] : newerRows) {
    PageChange change;
    change.price = newer.levels[index].price;
    change.newRow = index;
    const auto before = olderRows.find(key);
    if (before == olderRows.end()) {
      change.kind = LevelChange::kAdded;
      change.is = shownValues(newer.levels[index]);
      ++comparison.added;
    } else if (differences(older.levels[before->second], newer.levels[index], change)) {
      change.oldRow = before->second;
      ++comparison.changed;
    } else {
      continue;
    }
    newer.levels[index].change = change.kind;
    changes.push_back(std::move(change));
  }
  for (const auto& [key, index] : olderRows) {
    if (newerRows.count(key) != 0) continue;
    PageChange change;
    change.kind = LevelChange::kGone;
    change.price = older.levels[index].price;
    change.oldRow = index;
    change.was = shownValues(older.levels[index]);
    changes.push_back(std::move(change));
    comparison.gone.push_back(goneLevel(older.levels[index]));
  }
  std::stable_sort(changes.begin(), changes.end(), [&](const PageChange& a, const PageChange& b) {
    return valueOf(a, older.levels, newer.levels) > valueOf(b, older.levels, newer.levels);
  });
  for (PageChange& change : changes) {
    const bool hasOld = change.kind != LevelChange::kAdded;
    const bool hasNew = change.kind != LevelChange::kGone;
    change.oldRow = hasOld ? older.levels[change.oldRow].row : 0;
    change.newRow = hasNew ? newer.levels[change.newRow].row : 0;
  }
  comparison.changes = std::move(changes);
  return comparison;
}

}  // namespace viewer
