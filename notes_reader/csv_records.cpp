#include "notes_reader/csv_records.h"

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

class RecordReader {
 public:
  RecordReader(std::string_view text, std::size_t& at, char separator, CsvRecord& record)
      : text_(text), at_(at), separator_(separator), record_(record) {}

  void read() {
    record_ = CsvRecord{at_, std::move(record_.fields)};
    record_.fields.clear();
    for (;;) {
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
  void appendBare(std::string& field) {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != separator_ && !isLineEnd(text_[at_])) ++at_;
    field.append(text_.data() + start, at_ - start);
  }

  std::string readField() {
    std::string field;
    if (at_ >= text_.size() || text_[at_] != '"') {
      appendBare(field);
      return field;
    }
    ++record_.quotedFields;
    std::size_t from = at_ + 1;
    for (;;) {
      const std::size_t quote = text_.find('"', from);
      if (quote == std::string_view::npos) {
        // Read to the end, the field would swallow every row after it.
        record_.unclosedQuote = true;
        at_ = at_ + 1;
        appendBare(field);
        return field;
      }
      field.append(text_.data() + from, quote - from);
      if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
        field += '"';
        from = quote + 2;
        continue;
      }
      at_ = quote + 1;
      break;
    }
    if (at_ < text_.size() && text_[at_] != separator_ && !isLineEnd(text_[at_])) {
      record_.textAfterQuote = true;
      appendBare(field);
    }
    return field;
  }

  LineEnd readLineEnd() {
    if (at_ >= text_.size()) return LineEnd::kNone;
    if (text_.compare(at_, 2, "\r\n") == 0) {
      at_ += 2;
      return LineEnd::kCrLf;
    }
    return text_[at_++] == '\n' ? LineEnd::kLf : LineEnd::kCr;
  }

  std::string_view text_;
  std::size_t& at_;
  char separator_;
  CsvRecord& record_;
};

}  // namespace

void readCsvRecord(std::string_view text, std::size_t& at, char separator, CsvRecord& record) {
  RecordReader(text, at, separator, record).read();
}

CsvRecord readCsvRecord(std::string_view text, std::size_t& at, char separator) {
  CsvRecord record;
  readCsvRecord(text, at, separator, record);
  return record;
}

std::size_t separatorsInRecord(std::string_view text, std::size_t at, char separator) {
  std::size_t count = 0;
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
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
