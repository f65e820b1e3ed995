/*
 * Judges the parsed records of a notes file in two stages. notANotesFile decides whether the file
 * can be viewed at all, and importProblems, which relies on that answer, then collects what is
 * wrong with the file, its header and its rows. Problems come out in file order, with a row's
 * syntax before its texts. Fields are compared as raw bytes and go through FileTexts just for the
 * messages. readabilityWarnings works apart from this, on finished page levels.
 */
#include "viewer/import_checks.h"

#include <algorithm>
#include <map>


namespace viewer {

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string rowLabel(std::size_t row) {
  return row == 0 ? "the header row" : "row " + std::to_string(row);
}

bool holds(const std::vector<std::string>& fields, const char* name) {
  return std::find(fields.begin(), fields.end(), name) != fields.end();
}

const std::vector<std::string>& studyHeader() {
  // Parsed once from kNotesHeaderRow, so the column names follow that constant and need no second
  // list.
  static const std::vector<std::string> names = readNotesRecords(kNotesHeaderRow).front().fields;
  return names;
}

// Why the first row is not the study's header, when its syntax is sound.
std::string headerDifference(const NotesRecord& header, const FileTexts& texts) {
  const std::vector<std::string>& names = studyHeader();
  // The counts are compared first, so the loop below can index both lists by the same i.
  if (header.fields.size() != names.size()) {
    return "the header row has " + std::to_string(header.fields.size()) +
           " columns, not the study's " + std::to_string(names.size());
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (header.fields[i] != names[i]) {
      return "the header row's column " + std::to_string(i + 1) + " is " +
             quoted(texts(header.fields[i])) + ", not " + quoted(names[i]);
    }
  }
  // Count and names agree here, so the difference lies in the raw bytes, which importProblems
  // compares, and not in the parsed fields.
  return "the header row is not written as the study writes it";
}

void syntaxProblems(const NotesRecord& record, std::vector<ImportProblem>& problems) {
  for (const std::string& problem : record.problems) {
    problems.push_back({record.row, rowLabel(record.row) + ": " + problem});
  }
  const bool emptyLine = record.fields.empty();
  // Row 0 is left out because headerDifference compares its columns. A record without fields gets
  // no count, just the problems the parser gave it.
  if (record.row > 0 && !emptyLine && record.fields.size() != kNotesFields) {
    problems.push_back({record.row, rowLabel(record.row) + " has " +
                                        std::to_string(record.fields.size()) + " fields, not " +
                                        std::to_string(kNotesFields)});
  }
}

void textProblems(const NotesRecord& record, const FileTexts& texts,
                  std::map<std::string, std::size_t>& priceRows,
                  std::vector<ImportProblem>& problems) {
  if (record.fields.empty()) return;
  const std::string label = rowLabel(record.row);
  // The check above ensures one field and no more, so this relies on kSymbolColumn being the first
  // column.
  const std::string& symbol = record.fields[kSymbolColumn];
  const auto add = [&](const std::string& text) { problems.push_back({record.row, label + ": " + text}); };
  if (symbol.empty()) add("the symbol is empty");
  if (symbol == "INVALID") {
    add("the symbol is INVALID (the study's Symbol input held no text)");
  }
  // A row too short to have a price has its field count reported by syntaxProblems.
  if (record.fields.size() <= kPriceColumn) return;
  const std::string& price = record.fields[kPriceColumn];
  if (!priceValue(price)) {
    add("the price " + quoted(texts(price)) + " is not a number");
  }
  // emplace keeps an entry that is there already, so repeats name the first row: one price on rows
  // 2, 5 and 9 makes rows 5 and 9 both point to row 2. The key is the text, so "5000" and
  // "5000.00" do not collide.
  const auto earlier = priceRows.emplace(price, record.row);
  if (!earlier.second) {
    add("the price " + quoted(texts(price)) + " is on " + rowLabel(earlier.first->second) +
        " already");
  }
}

}  // namespace

std::string withoutByteOrderMark(const std::string& bytes) {
  // compare cuts its range to the string's length, so input shorter than the mark, even empty,
  // compares unequal and comes back whole.
  return bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? bytes.substr(kByteOrderMark.size())
                                                                     : bytes;
}

std::string notANotesFile(const std::vector<NotesRecord>& records) {
  if (records.empty()) return "it is empty";
  const NotesRecord& first = records.front();
  if (!first.allQuoted || !holds(first.fields, "Symbol") || !holds(first.fields, "Price Level")) {
    return "its first row is no row of quoted fields with the columns \"Symbol\" and \"Price Level\"";
  }
  return {};
}

std::vector<ImportProblem> importProblems(const std::string& bytes,
                                          const std::vector<NotesRecord>& records,
                                          const FileTexts& texts) {
  std::vector<ImportProblem> problems;
  const std::string content = withoutByteOrderMark(bytes);
  if (content.size() != bytes.size()) {
    problems.push_back({0, "the file starts with a UTF-8 byte-order mark, which the study never writes"});
  }
  // The - 1 leaves out the terminating null, which the file does not hold.
  const bool studyHeaderRow = content.compare(0, sizeof kNotesHeaderRow - 1, kNotesHeaderRow) == 0;
  // front() needs at least one record, which notANotesFile has established by then. A header with
  // syntax problems gets those from the loop below and no second message here.
  if (!studyHeaderRow && records.front().problems.empty()) {
    problems.push_back({0, headerDifference(records.front(), texts)});
  }
  std::map<std::string, std::size_t> priceRows;
  for (const NotesRecord& record : records) {
    syntaxProblems(record, problems);
    if (record.row > 0) textProblems(record, texts, priceRows, problems);
  }
  return problems;
}

std::vector<std::string> readabilityWarnings(const std::vector<PageLevel>& levels) {
  std::vector<std::string> warnings;
  for (const PageLevel& level : levels) {
    if (!level.lowContrast()) continue;
    warnings.push_back(rowLabel(level.row) + ": the note " + quoted(level.note) +
                       " is hard to read, low contrast: " + level.foreground + " on " +
                       level.background + " is " + contrastText(level.contrast) +
                       ":1, below 4.5:1");
  }
  return warnings;
}

}  // namespace viewer
