/*
 * Turns the bytes of a notes file into rows keyed by the study's columns, and checks separately
 * whether a file is laid out as the study writes it. readNotes is lenient: it settles the
 * byte-order mark, the separator line and the separator in that order, then maps the header and
 * reads records until the bytes run out. Its row fields are views of the bytes or of
 * unescapedTexts. notesFileProblem is strict and stops at the first problem; readNotesTable relies
 * on it and copies the text into strings.
 */
#include "notes_reader/notes_reader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kFirstLineShown = 120;

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// "sep=;" (or "sep=,") on a line of its own, as a spreadsheet writes it first.
bool readSeparatorLine(std::string_view text, std::size_t& at, char& separator) {
  // On false neither the position nor the separator has changed, so readNotes can read the same
  // line as the header.
  if (lowerCase(text.substr(at, 4)) != "sep=" || at + 4 >= text.size()) return false;
  const char chosen = text[at + 4];
  if (chosen != ';' && chosen != ',') return false;
  std::size_t end = at + 5;
  if (text.compare(end, 2, "\r\n") == 0) {
    end += 2;
  } else if (end < text.size() && (text[end] == '\n' || text[end] == '\r')) {
    ++end;
  } else if (end != text.size()) {
    return false;
  }
  separator = chosen;
  at = end;
  return true;
}

char guessedSeparator(std::string_view text, std::size_t at) {
  // A tie goes to the comma, also when the line holds neither.
  return separatorsInRecord(text, at, ';') > separatorsInRecord(text, at, ',') ? ';' : ',';
}

void mapColumns(NotesFile& file) {
  file.columnAt.fill(kNoColumn);
  for (std::size_t field = 0; field < file.header.fields.size(); ++field) {
    const std::string name = lowerCase(file.header.fields[field]);
    bool known = false;
    for (std::size_t column = 0; column < kNotesFields; ++column) {
      if (name != lowerCase(kNotesColumnNames[column])) continue;
      known = true;
      // When a name occurs twice the first field keeps the column; the later one is ignored, and
      // not listed as unknown.
      if (file.columnAt[column] == kNoColumn) file.columnAt[column] = field;
    }
    if (!known) file.unknownColumns.push_back(file.header.fields[field]);
  }
}

bool isBlank(const CsvRecordView& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](std::string_view field) { return field.empty(); });
}

NotesRow rowOf(const CsvRecordView& record, std::size_t number, const NotesFile& file) {
  NotesRow row;
  row.number = number;
  row.offset = record.offset;
  row.fieldCount = record.fields.size();
  row.allQuoted = record.quotedFields == record.fields.size();
  row.end = record.end;
  row.unclosedQuote = record.unclosedQuote;
  row.textAfterQuote = record.textAfterQuote;
  for (std::size_t column = 0; column < kShownColumns; ++column) {
    const std::size_t field = file.columnAt[column];
    // kNoColumn is the largest size_t, so this one test leaves the field empty both for a column
    // the header lacks and for a row too short to reach it.
    if (field < record.fields.size()) row.fields[column] = record.fields[field];
  }
  return row;
}

std::string firstLineOf(std::string_view text) {
  const std::size_t end = std::min(text.find_first_of("\r\n"), kFirstLineShown);
  return std::string(text.substr(0, end));
}

}  // namespace

NotesReading readNotes(const std::string& bytes) {
  const std::string_view all(bytes);
  NotesFile file;
  std::size_t at = 0;
  file.byteOrderMark = all.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (file.byteOrderMark) at = kByteOrderMark.size();
  file.separatorLine = readSeparatorLine(all, at, file.separator);
  if (!file.separatorLine) file.separator = guessedSeparator(all, at);
  // Kept because reading the header moves the position, while a refusal quotes the line where the
  // header was expected.
  const std::size_t headerAt = at;
  // As many rows as lines, near enough: a file of a million rows is not moved as it grows.
  file.rows.reserve(static_cast<std::size_t>(std::count(all.begin() + static_cast<std::ptrdiff_t>(at), all.end(), '\n')));
  if (at < all.size()) file.header = readCsvRecord(all, at, file.separator);
  mapColumns(file);
  if (file.columnAt[kSymbolColumn] == kNoColumn || file.columnAt[kPriceColumn] == kNoColumn) {
    return NotesReading{std::nullopt, firstLineOf(all.substr(headerAt))};
  }
  // A byte-order mark or separator line makes headerAt more than 0, and then the header does not
  // count as the study's.
  file.studyHeader = headerAt == 0 && all.compare(0, sizeof kNotesHeaderRow - 1, kNotesHeaderRow) == 0;
  CsvRecordView record;
  for (std::size_t number = 1; at < all.size(); ++number) {
    readCsvRecord(all, at, file.separator, record, file.unescapedTexts);
    // A record of separators alone, such as ,,, is blank too.
    if (isBlank(record)) {
      file.blankLines.push_back(number);
    } else {
      file.rows.push_back(rowOf(record, number, file));
    }
  }
  // Moving the file keeps the row views valid, as the deque hands over its strings in place; the
  // rows of a copy would still view the original's strings.
  return NotesReading{std::move(file), {}};
}

namespace {

// What keeps a record from being one the study writes, in a word or two.
std::string studyRowProblem(const CsvRecord& record) {
  if (record.unclosedQuote) return "a quote never closed";
  if (record.textAfterQuote) return "text after a closing quote";
  if (record.fields.size() != kNotesFields) return std::to_string(record.fields.size()) + " fields";
  // Comparing with twelve means "all quoted" only because the line above has settled that there
  // are twelve fields.
  if (record.quotedFields != kNotesFields) return "a field not in quotes";
  if (record.end != LineEnd::kCrLf) return "not ended by CR LF";
  return {};
}

}  // namespace

std::string notesFileProblem(const std::string& bytes) {
  if (bytes.compare(0, sizeof kNotesHeaderRow - 1, kNotesHeaderRow) != 0) return "no header row";
  std::size_t at = sizeof kNotesHeaderRow - 1;
  for (std::size_t row = 1; at < bytes.size(); ++row) {
    const std::size_t offset = at;
    const std::string problem = studyRowProblem(readCsvRecord(bytes, at, ','));
    // An empty CR LF line right after the header gives "row 1 at byte 234: 1 fields"; a file of
    // the header alone passes.
    if (!problem.empty()) {
      return "row " + std::to_string(row) + " at byte " + std::to_string(offset) + ": " + problem;
    }
  }
  return {};
}

std::optional<NotesTable> readNotesTable(const std::string& bytes) {
  if (!notesFileProblem(bytes).empty()) return std::nullopt;
  NotesTable table;
  std::size_t at = 0;
  table.header = readCsvRecord(bytes, at, ',').fields;
  while (at < bytes.size()) table.rows.push_back(readCsvRecord(bytes, at, ',').fields);
  return table;
}
