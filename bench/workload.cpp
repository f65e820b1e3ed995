/*
 * Fills a simulated host with a synthetic set of drawings and checks the rows that an export of
 * them wrote. setUpExport builds the inputs and drawings for a shape from shapeFor; once the
 * caller has run the export, readExportedRows splits the file and checkRows holds it against the
 * same shape. The expected totals follow from the layout in addBlock, so the two must change
 * together.
 */
#include "bench/workload.h"

#include "hostsim/file_bytes.h"
#include "module/input_table.h"

#include <sstream>

namespace bench {

namespace {

constexpr float kTickSize = 0.25f;
constexpr double kBasePrice = 1000.0;
constexpr char kChartList[] = "1,2,3,4";
// checkRows counts fill rows by this exact note, so no drawing's text may equal it.
constexpr char kFillText[] = "*";

// Prices on whole ticks stay exact in 32 bits up to 2^22 ticks of 0.25.
float priceAt(std::int64_t tick) { return static_cast<float>(kBasePrice + 0.25 * tick); }

std::string numbered(const char* prefix, std::int32_t block, std::int32_t k) {
  return prefix + std::to_string(block) + "." + std::to_string(k);
}

// Ticks 10b .. 10b+9: rectangle from 10b to 10b+4 (fills at +1..+3), lines
// at +5..+9, rays at +4 and +5.
void addBlock(hostsim::Host& host, std::int32_t block) {
  const std::int32_t chart = block % kChartCount + 1;
  const std::int64_t first = static_cast<std::int64_t>(block) * kLevelsPerBlock;
  // The unsigned product wraps instead of overflowing, and the mask keeps 24 bits, so the cast
  // cannot turn negative: block 1 gives 0x3779B1.
  const std::int32_t color = static_cast<std::int32_t>((block * 2654435761u) & 0xFFFFFF);

  hostsim::Drawing rectangle;
  rectangle.firstPrice = priceAt(first);
  rectangle.secondPrice = priceAt(first + 4);
  rectangle.color = color;
  rectangle.text = "SP" + std::to_string(block);
  host.addDrawing(chart, kRectangleDrawing, rectangle);

  for (std::int32_t k = 0; k < 5; ++k) {
    host.addDrawing(chart, kLineDrawing,
                    hostsim::Drawing{priceAt(first + 5 + k), 0, color ^ k, numbered("L", block, k)});
  }
  for (std::int32_t k = 0; k < kMergesPerBlock; ++k) {
    host.addDrawing(chart, kRayDrawing,
                    hostsim::Drawing{priceAt(first + 4 + k), 0, color, numbered("R", block, k)});
  }
}

// The k-th quoted field of a row whose texts hold no quote.
std::string field(const std::string& row, int k) {
  // Starts past the opening quote. A separator is three characters long, so in "a","b" field 1
  // starts at 2 + 3 = 5. The row must hold more than k fields.
  std::size_t start = 1;
  for (int i = 0; i < k; ++i) start = row.find("\",\"", start) + 3;
  return row.substr(start, row.find('"', start) - start);
}

}  // namespace

WorkloadShape shapeFor(std::int32_t levels) {
  // Integer division drops a partial block: 1009 levels give 100 blocks, hence 1000 levels, 1200
  // calls, 200 merges and 300 fills.
  const std::int32_t blocks = levels / kLevelsPerBlock;
  // Per block: 5 rectangle levels (2 edges, 3 fills), 5 lines, 2 merging rays.
  return WorkloadShape{blocks * kLevelsPerBlock, blocks * 12, blocks * kMergesPerBlock,
                       blocks * kFillsPerBlock};
}

void setUpExport(hostsim::Host& host, const WorkloadShape& shape, const char* fileName) {
  host.setSymbol(std::string("ESH7"));
  host.setTickSize(kTickSize);
  host.setValueFormat(2);
  host.defaultsCall();
  host.setString(kFileNameInput, fileName);
  host.setCustomList(kTextAlignInput, 0, "left");
  host.setString(kChartsWithGraphInput, kChartList);
  host.setString(kTextFillInput, kFillText);
  host.setYesNo(kImportSinglePrintInput, true);
  host.setYesNo(kImportLineInput, true);
  host.setYesNo(kFillSinglePrintInput, true);
  host.barCall(0);
  host.keepLogLines(false);
  for (std::int32_t block = 0; block < shape.levels / kLevelsPerBlock; ++block) {
    addBlock(host, block);
  }
}

ExportedRows readExportedRows(const std::string& path) {
  // An unreadable file counts as empty and yields no rows, which checkRows then reports as a wrong
  // row count.
  const std::string bytes = hostsim::readFileBytes(path).value_or("");

  ExportedRows exported;
  std::size_t at = bytes.find("\r\n");
  if (at == std::string::npos) return exported;
  exported.header = bytes.substr(0, at + 2);
  for (at += 2; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    end = end == std::string::npos ? bytes.size() : end + 2;
    exported.rows.push_back(bytes.substr(at, end - at));
    at = end;
  }
  return exported;
}

std::string checkRows(const ExportedRows& exported, const WorkloadShape& shape) {
  std::size_t merged = 0;
  std::size_t fills = 0;
  for (const std::string& row : exported.rows) {
    const std::string note = field(row, 2);
    // A slash marks a merged note, as none of the workload's own texts has one. A block's two rays
    // meet different rows, so counting rows counts merges.
    if (note.find('/') != std::string::npos) ++merged;
    if (note == kFillText) ++fills;
  }
  std::ostringstream problem;
  if (exported.rows.size() != static_cast<std::size_t>(shape.levels)) {
    problem << exported.rows.size() << " rows, expected " << shape.levels << "; ";
  }
  if (merged != static_cast<std::size_t>(shape.merges)) {
    problem << merged << " merged notes, expected " << shape.merges << "; ";
  }
  if (fills != static_cast<std::size_t>(shape.fills)) {
    problem << fills << " fill rows, expected " << shape.fills << "; ";
  }
  return problem.str();
}

std::size_t tableTextBytes(const ExportedRows& exported) {
  std::size_t bytes = 0;
  for (const std::string& row : exported.rows) {
    const std::size_t note = field(row, 2).size();
    // A level text of 7 characters with a note of 3 adds 8 + 4 = 12 bytes; an empty note adds
    // nothing, not even a terminator.
    bytes += field(row, 1).size() + 1 + (note > 0 ? note + 1 : 0);
  }
  return bytes;
}

std::string cheapPriceText(double price, std::int32_t) {
  // 32-bit arithmetic, a 64-bit division being a library call on this
  // target: prices below 42,949,672.95, far above the workload's.
  auto cents = static_cast<std::uint32_t>(price * 100 + 0.5);
  // Filled from the end backwards: 1000.25 becomes 100025 cents, written as 25, the point, then
  // 1000. Ten digits and a point fit.
  char text[16];
  char* const end = text + sizeof text;
  char* at = end;
  for (int digit = 0; digit < 2; ++digit, cents /= 10) *--at = static_cast<char>('0' + cents % 10);
  *--at = '.';
  // Runs at least once, so that a price below 1 keeps its zero, as in 0.25.
  do {
    *--at = static_cast<char>('0' + cents % 10);
    cents /= 10;
  } while (cents != 0);
  return std::string(at, end);
}

}  // namespace bench
