// The fuzz target of the notes reader and the page: any bytes as a notes
// file. They are either refused, with at most the first line's 120 bytes to
// name, or give a whole page of valid UTF-8 under the page's bound, with one
// table row per row of the file up to the table's bound, with and without a
// tick size; anything else aborts the run.

#include <cstdint>
#include <optional>
#include <string>

#include "linked_module.h"
#include "notes_page/html_page.h"
#include "notes_page/page_text.h"
#include "notes_reader/notes_reader.h"
#include "viewer/viewer_page.h"

namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

void checkPage(const std::string& bytes, std::optional<float> tickSize) {
  NotesReading reading = readNotes(bytes);
  if (!reading.file) {
    if (reading.firstLine.size() > 120) fail("a refusal's first line of " + std::to_string(reading.firstLine.size()) + " bytes");
    return;
  }
  const std::size_t rows = reading.file->rows.size();
  const std::string html = htmlPage(viewer::viewerPage("fuzz.csv", bytes, std::move(*reading.file), tickSize));
  if (html.size() >= kPageBytesBound) fail("a page of " + std::to_string(html.size()) + " bytes");
  if (!isValidUtf8(html)) fail("a page that is not UTF-8");
  const std::string end = "</main></body></html>\n";
  if (html.rfind("<!DOCTYPE html>", 0) != 0 || html.size() < end.size() ||
      html.compare(html.size() - end.size(), end.size(), end) != 0) {
    fail("a page cut short");
  }
  const std::size_t tableRows = count(html, "<tr class=\"level");
  if (rows <= kAllRowsShown ? tableRows != rows : tableRows > rows) {
    fail(std::to_string(tableRows) + " table rows for " + std::to_string(rows) + " rows");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  checkPage(bytes, std::nullopt);
  checkPage(bytes, 0.25f);
  return 0;
}
