/*
 * Parses the bytes from front to back with one shared position: readNotesTable calls readRow,
 * which calls readField, and each leaves the position just past what it took. The first departure
 * from the format gives nullopt for the whole table, not the rows read so far.
 */
#include "hostsim/notes_csv.h"

namespace hostsim {

namespace {

// One quoted field from `at`; nullopt when it is not one.
std::optional<std::string> readField(const std::string& bytes, std::size_t& at) {
  if (at >= bytes.size() || bytes[at] != '"') return std::nullopt;
  std::string field;
  for (++at; at < bytes.size(); ++at) {
    if (bytes[at] != '"') {
      field += bytes[at];
    } else if (bytes.compare(at, 2, "\"\"") == 0) {
      field += '"';
      // Past the second quote of the pair, as the loop itself steps over one byte.
      ++at;
    } else {
      ++at;
      return field;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> readRow(const std::string& bytes, std::size_t& at) {
  std::vector<std::string> fields;
  for (;;) {
    std::optional<std::string> field = readField(bytes, at);
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    if (at < bytes.size() && bytes[at] == ',') {
      ++at;
      continue;
    }
    // The position may equal the size here; compare then sees an empty rest, so a last row without
    // CR LF is refused.
    if (bytes.compare(at, 2, "\r\n") != 0) return std::nullopt;
    at += 2;
    return fields;
  }
}

}  // namespace

std::optional<NotesTable> readNotesTable(const std::string& bytes) {
  std::size_t at = 0;
  std::optional<std::vector<std::string>> header = readRow(bytes, at);
  if (!header) return std::nullopt;
  NotesTable table{std::move(*header), {}};
  while (at < bytes.size()) {
    std::optional<std::vector<std::string>> row = readRow(bytes, at);
    if (!row || row->size() != table.header.size()) return std::nullopt;
    table.rows.push_back(std::move(*row));
  }
  return table;
}

}  // namespace hostsim
