#include "notes_file/notes_file.h"

#include <cstring>

#include "text/heap_allocator.h"
#include "text/log_line.h"

namespace {

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof(kHeaderRow) - 1 == 234);

// Columns 7 to 12 are always empty.
const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// Room for the rows of nearly every export; a longer one gets a heap block.
constexpr std::size_t kStackRow = 512;

// The text up to and including its next quote, or all of it.
std::string_view upToQuote(std::string_view text) {
  const void* quote = std::memchr(text.data(), '"', text.size());
  if (quote == nullptr) return text;
  return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(quote) - text.data()) + 1);
}

char* putQuoted(char* out, std::string_view text) {
  *out++ = '"';
  while (!text.empty()) {
    const std::string_view piece = upToQuote(text);
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
    if (piece.back() == '"') *out++ = '"';
    text.remove_prefix(piece.size());
  }
  *out++ = '"';
  return out;
}

std::size_t quotedLength(std::string_view text) {
  std::size_t length = text.size() + 2;
  while (!text.empty()) {
    const std::string_view piece = upToQuote(text);
    if (piece.back() == '"') ++length;
    text.remove_prefix(piece.size());
  }
  return length;
}

// "#rrggbb" from a 0x00BBGGRR word; the high byte is ignored.
char* putColor(char* out, std::int32_t color) {
  static const char kHex[] = "0123456789abcdef";
  const auto bits = static_cast<std::uint32_t>(color);
  *out++ = '"';
  *out++ = '#';
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned byte = (bits >> shift) & 0xFF;
    *out++ = kHex[byte >> 4];
    *out++ = kHex[byte & 0xF];
  }
  *out++ = '"';
  return out;
}

// The two colour columns, quotes included, and the commas between the six
// columns that carry values.
constexpr std::size_t kColorColumns = 2 * 9;
constexpr std::size_t kCommas = 5;

}  // namespace

void NotesFile::write(const char* data, std::size_t size) {
  static_assert(sizeof(std::size_t) == sizeof(std::uint32_t), "a size fits one write call");
  if (!platform::writeFile(handle_, data, static_cast<std::uint32_t>(size))) {
    throw NotesFileWriteError();
  }
}

void NotesFile::close() {
  platform::closeFile(handle_);
  handle_ = platform::kInvalidFile;
}

void NotesFile::discard() noexcept {
  if (!isOpen()) return;
  close();
  platform::removeFile(name_);
}

NotesFile createNotesFile(const StudyInterface& sc, const char* name) {
  NotesFile file(platform::createFile(name), name);
  if (file.isOpen()) {
    logLine(sc, kProgressLine, "File created in Data directory : %s", name);
  } else {
    logLine(sc, kErrorLine, "Error creating output data file : %s", name);
  }
  return file;
}

void writeHeaderRow(NotesFile& file) { file.write(kHeaderRow, sizeof(kHeaderRow) - 1); }

std::size_t levelRowLength(const RowFields& f) {
  return quotedLength(f.symbol) + quotedLength(f.level) + quotedLength(f.note) + kColorColumns +
         quotedLength(f.alignment) + kCommas + (sizeof(kEmptyColumns) - 1);
}

void formatLevelRow(const RowFields& f, char* out) {
  out = putQuoted(out, f.symbol);
  *out++ = ',';
  out = putQuoted(out, f.level);
  *out++ = ',';
  out = putQuoted(out, f.note);
  *out++ = ',';
  out = putColor(out, f.foregroundColor);
  *out++ = ',';
  out = putColor(out, f.levelColor);
  *out++ = ',';
  out = putQuoted(out, f.alignment);
  std::memcpy(out, kEmptyColumns, sizeof(kEmptyColumns) - 1);
}

void writeLine(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
               const InputRecord& foregroundColor, const InputRecord& textAlign,
               std::string_view note, std::string_view level, std::int32_t color) {
  logLine(sc, kProgressLine, "writeLine level[%s] color[%i] text[%s]", level.data(), color,
          note.data());
  const char* alignment = textAlign.selectedItemText != nullptr ? textAlign.selectedItemText : "";
  const RowFields fields{symbol.stringValue(), level, note, foregroundColor.colorValue(), color,
                         alignment};
  const std::size_t length = levelRowLength(fields);
  char onStack[kStackRow];
  HeapPointer<char> onHeap;
  char* row = onStack;
  if (length > kStackRow) {
    onHeap.reset(static_cast<char*>(heapBlock(length)));
    row = onHeap.get();
  }
  formatLevelRow(fields, row);
  file.write(row, length);
}
