/*
 * Cuts one record at a time out of a CSV text and moves the caller's position past it, so that
 * calling again until the text ends walks through the records. Fields come out as views of the
 * text where possible; a field that has to be rebuilt goes into the caller's deque, so both text
 * and deque must outlive the views. The owning overload copies those views into strings. Counting
 * separators is a scan of its own that moves no position.
 */
#include "notes_reader/csv_records.h"

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

class RecordReader {
 public:
  RecordReader(std::string_view text, std::size_t& at, char separator, CsvRecordView& record,
               std::deque<std::string>& unescaped)
      : text_(text), at_(at), separator_(separator), record_(record), unescaped_(unescaped) {}

  void read() {
    // Resets the offset, count and flags of a reused record at once; clear() then empties the
    // fields but keeps their storage.
    static_cast<CsvShape&>(record_) = CsvShape{at_};
    record_.fields.clear();
    for (;;) {
      // At least one field is stored: a blank line gives one empty field, and a, gives "a" and an
      // empty one.
      record_.fields.push_back(readField());
      if (at_ < text_.size() && text_[at_] == separator_) {
        ++at_;
        continue;
      }
      record_.end = readLineEnd();
      return;
    }
  }

 private:
  bool atFieldEnd() const {
    return at_ >= text_.size() || text_[at_] == separator_ || isLineEnd(text_[at_]);
  }

  std::string_view readBare() {
    const std::size_t start = at_;
    while (!atFieldEnd()) ++at_;
    return text_.substr(start, at_ - start);
  }

  std::string_view readField() {
    if (at_ >= text_.size() || text_[at_] != '"') return readBare();
    ++record_.quotedFields;
    const std::size_t start = at_ + 1;
    const std::size_t quote = text_.find('"', start);
    if (quote == std::string_view::npos) {
      // Read to the end, the field would swallow every row after it.
      record_.unclosedQuote = true;
      at_ = start;
      return readBare();
    }
    at_ = quote + 1;
    if (atFieldEnd()) return text_.substr(start, quote - start);
    return readUnescaped(start, quote);
  }

  // A quoted field whose first closing quote at `quote` is doubled or
  // followed by more text.
  std::string_view readUnescaped(std::size_t start, std::size_t quote) {
    std::string& field = unescaped_.emplace_back(text_.substr(start, quote - start));
    // Each pass takes one doubled quote: for "a""b" the field starts as a, gains one quote, then
    // b, the text up to the next quote.
    while (text_[at_] == '"') {
      field += '"';
      const std::size_t from = at_ + 1;
      const std::size_t next = text_.find('"', from);
      if (next == std::string_view::npos) {
        // As above, the line read again from the opening quote on, bare.
        record_.unclosedQuote = true;
        at_ = start;
        field.append(readBare());
        return field;
      }
      field.append(text_.substr(from, next - from));
      at_ = next + 1;
      if (at_ >= text_.size()) return field;
    }
    if (!atFieldEnd()) {
      record_.textAfterQuote = true;
      field.append(readBare());
    }
    return field;
  }

  LineEnd readLineEnd() {
    if (at_ >= text_.size()) return LineEnd::kNone;
    if (text_.compare(at_, 2, "\r\n") == 0) {
      at_ += 2;
      return LineEnd::kCrLf;
    }
    // readField stops at a separator, a line end or the end of the text, and the first and last
    // are handled by now, so this byte is CR or LF.
    return text_[at_++] == '\n' ? LineEnd::kLf : LineEnd::kCr;
  }

  std::string_view text_;
  std::size_t& at_;
  char separator_;
  CsvRecordView& record_;
  std::deque<std::string>& unescaped_;
};

}  // namespace

void readCsvRecord(std::string_view text, std::size_t& at, char separator, CsvRecordView& record,
                   std::deque<std::string>& unescaped) {
  RecordReader(text, at, separator, record, unescaped).read();
}

CsvRecord readCsvRecord(std::string_view text, std::size_t& at, char separator) {
  CsvRecordView view;
  std::deque<std::string> unescaped;
  readCsvRecord(text, at, separator, view, unescaped);
  CsvRecord record;
  static_cast<CsvShape&>(record) = view;
  // Some views may point into the local deque, so their text is copied before it goes.
  record.fields.assign(view.fields.begin(), view.fields.end());
  return record;
}

std::size_t separatorsInRecord(std::string_view text, std::size_t at, char separator) {
  std::size_t count = 0;
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && isLineEnd(c)) {
      break;
    } else if (!quoted && c == separator) {
      ++count;
    }
  }
  return count;
}
