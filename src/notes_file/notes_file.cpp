#include "notes_file/notes_file.h"

#include <cstring>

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

void appendQuoted(HeapText& row, const char* text) {
  row += '"';
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"') row += '"';
    row += *c;
  }
  row += '"';
}

// "#rrggbb" from a 0x00BBGGRR word; the high byte is ignored.
void appendColor(HeapText& row, std::int32_t color) {
  static const char kHex[] = "0123456789abcdef";
  const auto bits = static_cast<std::uint32_t>(color);
  row += "\"#";
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned byte = (bits >> shift) & 0xFF;
    row += kHex[byte >> 4];
    row += kHex[byte & 0xF];
  }
  row += '"';
}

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

HeapText formatLevelRow(const char* symbol, const char* level, const char* note,
                        std::int32_t foregroundColor, std::int32_t levelColor,
                        const char* alignment) {
  HeapText row;
  // One buffer for the row: its texts and the 51 fixed characters.
  row.reserve(std::strlen(symbol) + std::strlen(level) + std::strlen(note) +
              std::strlen(alignment) + 51);
  appendQuoted(row, symbol);
  row += ',';
  appendQuoted(row, level);
  row += ',';
  appendQuoted(row, note);
  row += ',';
  appendColor(row, foregroundColor);
  row += ',';
  appendColor(row, levelColor);
  row += ',';
  appendQuoted(row, alignment);
  row += kEmptyColumns;
  return row;
}

void writeLine(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
               const InputRecord& foregroundColor, const InputRecord& textAlign,
               const HostString& note, const HostString& level, std::int32_t color) {
  logLine(sc, kProgressLine, "writeLine level[%s] color[%i] text[%s]", textOf(level), color,
          textOf(note));
  const char* alignment = textAlign.selectedItemText != nullptr ? textAlign.selectedItemText : "";
  HeapText row = formatLevelRow(symbol.stringValue(), textOf(level), textOf(note),
                                foregroundColor.colorValue(), color, alignment);
  file.write(row.data(), row.size());
}
