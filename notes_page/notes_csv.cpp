/*
 * Reads the bytes of a notes file into rows, noting in words how each row breaks the syntax
 * instead of stopping there. A RecordReader takes one row and moves the shared position past it;
 * readNotesRecords repeats that to the end. The two stricter readers build on those records and
 * refuse the file at the first broken row.
 */
#include "notes_page/notes_csv.h"

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string fieldLabel(std::size_t field) { return "field " + std::to_string(field); }

// Reads one row from `at` to just past its line end.
class RecordReader {
 public:
  // Both are references: the reader moves the caller's position, which is how the next reader
  // knows where to start.
  RecordReader(const std::string& bytes, std::size_t& at) : bytes_(bytes), at_(at) {}

  NotesRecord read(std::size_t row) {
    record_.row = row;
    record_.offset = at_;
    if (at_ < bytes_.size() && isLineEnd(bytes_[at_])) {
      // Noted before readLineEnd can add a problem of its own, because notesFileProblem reports
      // only the first.
      record_.problems.push_back("it is an empty line");
      readLineEnd();
      // The record is moved out, so a reader serves for one row only.
      return std::move(record_);
    }
    for (;;) {
      record_.fields.push_back(readField());
      if (at_ < bytes_.size() && bytes_[at_] == ',') {
        ++at_;
        // A comma promises another field, so a row ending in one gets a last field that is empty
        // and not in quotes.
        continue;
      }
      readLineEnd();
      return std::move(record_);
    }
  }

 private:
  // Right only while the field is being read, before read() adds it to the list.
  std::string number() const { return fieldLabel(record_.fields.size() + 1); }

  // Up to the next comma or line end, as it stands.
  std::string readBare() {
    const std::size_t start = at_;
    while (at_ < bytes_.size() && bytes_[at_] != ',' && !isLineEnd(bytes_[at_])) ++at_;
    return bytes_.substr(start, at_ - start);
  }

  // The quote that closes the field opened just before `from`, or npos.
  std::size_t closingQuote(std::size_t from) const {
    for (std::size_t at = from; at < bytes_.size(); ++at) {
      if (bytes_[at] != '"') continue;
      if (bytes_.compare(at, 2, "\"\"") != 0) return at;
      // Skips the second quote of a pair: in a""b" the pair is passed over and the last quote
      // closes the field.
      ++at;
    }
    return std::string::npos;
  }

  std::string readField() {
    if (at_ >= bytes_.size() || bytes_[at_] != '"') {
      record_.allQuoted = false;
      record_.problems.push_back(number() + " is not in quotes");
      return readBare();
    }
    const std::size_t close = closingQuote(at_ + 1);
    if (close == std::string::npos) {
      // Without its closing quote the field would swallow the rest of the file.
      record_.problems.push_back(number() + " has no closing quote");
      ++at_;
      return readBare();
    }
    std::string field;
    for (std::size_t at = at_ + 1; at < close; ++at) {
      field += bytes_[at];
      // Before the closing quote, quotes come only in pairs; one is kept and the other skipped.
      if (bytes_[at] == '"') ++at;
    }
    at_ = close + 1;
    if (at_ < bytes_.size() && bytes_[at_] != ',' && !isLineEnd(bytes_[at_])) {
      record_.problems.push_back(number() + " has text after its closing quote");
      field += readBare();
    }
    return field;
  }

  void readLineEnd() {
    if (bytes_.compare(at_, 2, "\r\n") == 0) {
      at_ += 2;
    } else if (at_ < bytes_.size()) {
      record_.problems.push_back(bytes_[at_] == '\n' ? "it ends with a line feed alone, not CR LF"
                                                     : "it ends with a CR alone, not CR LF");
      ++at_;
    } else {
      record_.problems.push_back("it does not end with CR LF");
    }
  }

  const std::string& bytes_;
  std::size_t& at_;
  NotesRecord record_;
};

}  // namespace

std::vector<NotesRecord> readNotesRecords(const std::string& bytes) {
  std::vector<NotesRecord> records;
  std::size_t at = 0;
  while (at < bytes.size()) records.push_back(RecordReader(bytes, at).read(records.size()));
  return records;
}

std::optional<NotesTable> readNotesTable(const std::string& bytes) {
  std::vector<NotesRecord> records = readNotesRecords(bytes);
  if (records.empty()) return std::nullopt;
  NotesTable table;
  for (NotesRecord& record : records) {
    if (!record.problems.empty()) return std::nullopt;
    // The header sets the field count for the rows after it.
    if (record.row == 0) {
      table.header = std::move(record.fields);
    } else if (record.fields.size() != table.header.size()) {
      return std::nullopt;
    } else {
      table.rows.push_back(std::move(record.fields));
    }
  }
  return table;
}

std::string notesFileProblem(const std::string& bytes) {
  // The size includes the terminating zero, hence the minus one.
  if (bytes.compare(0, sizeof kNotesHeaderRow - 1, kNotesHeaderRow) != 0) return "no header row";
  for (const NotesRecord& record : readNotesRecords(bytes)) {
    std::string problem;
    if (!record.problems.empty()) {
      problem = record.problems.front();
    } else if (record.fields.size() != kNotesFields) {
      problem = std::to_string(record.fields.size()) + " fields";
    } else {
      continue;
    }
    // A first row with eleven fields reads "row 1 at byte 234: 11 fields".
    return "row " + std::to_string(record.row) + " at byte " + std::to_string(record.offset) +
           ": " + problem;
  }
  return {};
}
