/*
 * Runs the study's export against a simulated host that holds chart drawings, then checks what the
 * export leaves behind: the drawing lookups made, the log lines and the exported rows. The fixture
 * names the chart to read, a test adds drawings and sets its inputs, and runExport() does the
 * work, so all set-up must come before that call. Two tests look inside the lookup record itself,
 * at its bytes before a chart's first lookup and at the words the study leaves alone.
 * Parameterized suites cover the import switches, the order of a rectangle's edges and the
 * stepping of fill prices.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

constexpr std::int32_t kChart = 2;
// Colours keep red in the lowest byte. The log writes them as signed decimals: kRed reads 255,
// kGreen 65280 and kRectColor 1193046.
constexpr std::int32_t kRed = 0x0000ff;
constexpr std::int32_t kGreen = 0x00ff00;
constexpr std::int32_t kBlue = 0xff0000;
constexpr std::int32_t kRectColor = 0x123456;

using RequestBytes = std::array<unsigned char, sizeof(DrawingRequest)>;

// Copied with memcpy because a byte array promises no alignment for a wider type, and reading it
// through a cast pointer would break the aliasing rules. `offset` counts bytes, and offset + 4
// must not pass the end of the record.
std::uint32_t wordAt(const RequestBytes& bytes, std::size_t offset) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

float floatAt(const RequestBytes& bytes, std::size_t offset) {
  float value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Copies the bytes alone, so the pointers in the result lead where those of the record led. Follow
// them only while that text still lives; after a lookup that found a drawing, the tests read no
// more than ownsText.
HostString stringAt(const RequestBytes& bytes, std::size_t offset) {
  HostString s;
  std::memcpy(&s, bytes.data() + offset, sizeof s);
  return s;
}

// The record before the first lookup of a chart, as runs of equal words.
struct Run {
  // In bytes from the start of the record, while `words` counts units of four bytes: {60, 32,
  // kLowest} covers bytes 60 to 187.
  std::size_t offset;
  std::size_t words;
  std::uint32_t value;
};
constexpr std::uint32_t kM1 = 0xFFFFFFFFu;
constexpr std::uint32_t kNoColor = 0xFF000000u;
constexpr std::uint32_t kTiny = 0x00800000u;    // smallest positive normal float
constexpr std::uint32_t kLowest = 0xFF7FFFFFu;  // lowest float
// Together with kUnsetWords and kStrings this must account for each word of the record, or
// expectSetUp() stops at the first one without a value. The runs leave out bytes 208 to 283 and
// 308 to 383, which the two strings have to fill, 76 bytes each. Floats are given as bit patterns,
// so that the comparison is exact.
constexpr Run kSetUp[] = {
    {0, 1, 1000},      {4, 1, 0},         {8, 1, 11},        {12, 4, kM1},
    {28, 1, 0},        {32, 1, kTiny},    {36, 1, kTiny},    {40, 1, kM1},
    {44, 1, kNoColor}, {48, 1, 0},        {52, 1, kM1},      {56, 1, 0},
    {60, 32, kLowest}, {192, 4, 0},       {284, 1, 0},       {288, 1, kM1},
    {292, 1, 3},       {296, 1, 1455},    {300, 1, kM1},     {304, 1, kNoColor},
    {384, 3, kM1},     {396, 1, 0},       {400, 1, kNoColor}, {404, 1, 0},
    {408, 1, kM1},     {416, 2, 0},       {424, 1, kTiny},   {428, 3, kM1},
    {440, 32, kNoColor}, {568, 80, kM1},  {888, 1, kLowest}, {892, 10, kM1},
    {932, 1, 0},       {936, 8, kM1},     {968, 1, 0},       {972, 2, kM1},
    {980, 1, kNoColor}, {984, 3, kM1},
};
// Not compared by expectSetUp(), since the set-up gives these words no value;
// WordsLeftAsTheyAreKeepWhatTheHostWroteThere checks that they are really left alone.
constexpr std::size_t kUnsetWords[] = {188, 412, 996};
constexpr std::size_t kStrings[] = {208, 308};

bool isUnset(std::size_t offset) {
  for (std::size_t unset : kUnsetWords) {
    if (offset == unset) return true;
  }
  return false;
}

// The start of the string that covers `offset`, or nothing. expectSetUp() only asks whether there
// is one, since a string holds pointers, whose values no table can foretell.
std::optional<std::size_t> stringHolding(std::size_t offset) {
  for (std::size_t start : kStrings) {
    if (offset >= start && offset < start + sizeof(HostString)) return start;
  }
  return std::nullopt;
}

// The end of a run is exclusive: for {60, 32, kLowest} it is 60 + 4 * 32 = 188, so 184 gives
// kLowest and 188 gives nothing. An empty result means a hole in the table, not a zero word.
std::optional<std::uint32_t> setUpWord(std::size_t offset) {
  for (const Run& run : kSetUp) {
    if (offset >= run.offset && offset < run.offset + 4 * run.words) return run.value;
  }
  return std::nullopt;
}

// Compares the plain words with the table first, then looks at the strings by their meaning. A
// failing ASSERT leaves this function only: the calling test goes on, and the strings stay
// unchecked.
void expectSetUp(const RequestBytes& bytes) {
  for (std::size_t offset = 0; offset < bytes.size(); offset += 4) {
    if (isUnset(offset) || stringHolding(offset)) continue;
    const std::optional<std::uint32_t> expected = setUpWord(offset);
    ASSERT_TRUE(expected) << "word " << offset << " missing from the set-up table";
    EXPECT_EQ(wordAt(bytes, offset), *expected) << "word at " << offset;
  }
  for (std::size_t start : kStrings) {
    const HostString s = stringAt(bytes, start);
    ASSERT_NE(s.emptyText, nullptr) << "string at " << start;
    // Compares the two pointers, not the characters: a fresh string must point at its own empty
    // text. That text is read after the export has ended, so it has to outlive the study's record.
    EXPECT_EQ(s.text, s.emptyText) << "string at " << start;
    EXPECT_EQ(s.emptyText[0], '\0') << "string at " << start;
    EXPECT_EQ(s.ownsText, 0) << "string at " << start;
    EXPECT_EQ(s.changed, 0) << "string at " << start;
  }
}

// The lines this source writes, in order.
std::vector<std::string> drawingLines(const hostsim::Host& host) {
  std::vector<std::string> lines;
  for (const std::string& text : logTexts(host)) {
    // rfind with position 0 can match only at the start, so this is a prefix test. "line " takes
    // in the ray lines too, which begin "line ray drawn".
    if (text.rfind("processing graph", 0) == 0 || text.rfind("line ", 0) == 0 ||
        text.rfind("found rect", 0) == 0) {
      lines.push_back(text);
    }
  }
  return lines;
}

// The lookups as (drawing type, index) pairs in call order. One made on another chart fails the
// test, yet stays in the list, so the comparison after it shows the whole sequence.
std::vector<std::pair<std::int32_t, std::int32_t>> lookupsOf(const hostsim::Host& host,
                                                             std::int32_t chart) {
  std::vector<std::pair<std::int32_t, std::int32_t>> lookups;
  for (const hostsim::DrawingLookup& l : host.drawingLookups()) {
    EXPECT_EQ(l.chartNumber, chart);
    lookups.emplace_back(l.drawingType, l.index);
  }
  return lookups;
}

// Starts with chart 2, the same as kChart, as the one chart to read; a test that needs other
// charts overwrites the input. The helpers put their drawings on kChart alone, so chart 3 stays
// empty where it is listed.
class ChartDrawingsTest : public StudyTest {
 protected:
  ChartDrawingsTest() { host_.setString(kChartsWithGraphInput, "2"); }

  void line(float price, std::int32_t color, const char* text) {
    host_.addDrawing(kChart, kLineDrawing, hostsim::Drawing{price, 0, color, text});
  }
  void ray(float price, std::int32_t color, const char* text) {
    host_.addDrawing(kChart, kRayDrawing, hostsim::Drawing{price, 0, color, text});
  }
  void rectangle(float first, float second, const char* text) {
    // The edges are passed on in the order given, not sorted, because tests rely on handing over
    // the higher one first.
    host_.addDrawing(kChart, kRectangleDrawing, hostsim::Drawing{first, second, kRectColor, text});
  }
};

// Checks that the record is filled afresh for each chart but not between drawing types. Chart 2's
// line lookup writes a price, a colour and a text into it, so chart 3's first capture matches the
// table only if the set-up ran again.
TEST_F(ChartDrawingsTest, RequestIsSetUpAtEveryChartAndLeftAloneBetweenLookups) {
  host_.setString(kChartsWithGraphInput, "2,3");
  host_.keepRequestBytes(true);
  line(100.25f, kRed, "L");
  runExport();

  // Index-0 lookups: chart 2 lines, rays, rectangles; chart 3 the same.
  const auto& captured = host_.requestBytes();
  // One capture for each of three types on two charts. The count is asserted because the indexes
  // below depend on it: 0 to 2 are chart 2, 3 to 5 chart 3.
  ASSERT_EQ(captured.size(), 6u);
  {
    SCOPED_TRACE("first lookup on chart 2");
    expectSetUp(captured[0]);
  }
  {
    SCOPED_TRACE("first lookup on chart 3");
    expectSetUp(captured[3]);
  }

  // At the first ray lookup the record is as the host left it for the line.
  const RequestBytes& afterLine = captured[1];
  EXPECT_EQ(floatAt(afterLine, 32), 100.25f);
  EXPECT_EQ(wordAt(afterLine, 44), static_cast<std::uint32_t>(kRed));
  EXPECT_NE(stringAt(afterLine, 208).ownsText, 0);  // the host's "L", freed by now
  for (std::size_t offset = 0; offset < afterLine.size(); offset += 4) {
    // The found line may change its price at 32, its colour at 44 and the first three words of the
    // text's string, 208 to 219. Everything else, the rest of that string included, must equal the
    // first capture.
    if (offset == 32 || offset == 44 || (offset >= 208 && offset < 220)) continue;
    EXPECT_EQ(wordAt(afterLine, offset), wordAt(captured[0], offset)) << "word at " << offset;
  }
}

// The words of the record that the study leaves as they are, and what a host
// writes into them at every lookup. A chart's record lies where the one of
// the chart before lay, so the next chart's set-up meets the marker there.
constexpr std::size_t kLeftWords[] = {188, 412, 996};
constexpr std::uint32_t kMarker = 0xA5A55A5Au;

// `record` is kept for its address alone and must not be followed after the export. `leftWords`
// are the values the study handed over, read before the host ran.
struct FirstLookup {
  const DrawingRequest* record;
  std::vector<std::uint32_t> leftWords;
};

FindChartDrawingFn hostFindChartDrawing = nullptr;
std::vector<FirstLookup> firstLookups;

// Forwards to the real lookup, with work on both sides of the call. Before it, a chart's first
// lookup, index 0 of the lines, has its left words recorded; after it, the marker is written, on a
// miss as well. Reading after the call would show the host's bytes rather than the study's.
std::int32_t HOST_CALL findMarkingLeftWords(std::int32_t chart, std::int32_t type,
                                            DrawingRequest* request, std::int32_t index) {
  unsigned char* const bytes = reinterpret_cast<unsigned char*>(request);
  if (index == 0 && type == kLineDrawing) {
    FirstLookup lookup{request, {}};
    for (std::size_t offset : kLeftWords) {
      std::uint32_t word;
      std::memcpy(&word, bytes + offset, sizeof word);
      lookup.leftWords.push_back(word);
    }
    firstLookups.push_back(lookup);
  }
  const std::int32_t found = hostFindChartDrawing(chart, type, request, index);
  for (std::size_t offset : kLeftWords) std::memcpy(bytes + offset, &kMarker, sizeof kMarker);
  return found;
}

TEST_F(ChartDrawingsTest, WordsLeftAsTheyAreKeepWhatTheHostWroteThere) {
  host_.setString(kChartsWithGraphInput, "2,3");
  line(100.25f, kRed, "L");
  hostFindChartDrawing = host_.study().findChartDrawing;
  host_.study().findChartDrawing = findMarkingLeftWords;
  // The list is global and would otherwise keep entries when the test is repeated in one process.
  firstLookups.clear();
  runExport();
  host_.study().findChartDrawing = hostFindChartDrawing;

  ASSERT_EQ(firstLookups.size(), 2u);
  // The last check has meaning only if both records share one address; elsewhere in memory, the
  // marker could not be expected.
  ASSERT_EQ(firstLookups[0].record, firstLookups[1].record) << "the two charts' records lie apart";
  EXPECT_EQ(firstLookups[1].leftWords, std::vector<std::uint32_t>(3, kMarker));
}

// Each type is asked for index 0, 1, 2 and so on until a lookup finds nothing: two lines take
// three lookups, one ray two, two rectangles three. Rows follow the same order, and the greater
// edge is UP whichever came first, as S2 shows.
TEST_F(ChartDrawingsTest, WalksLinesThenRaysThenRectanglesEachToTheFirstMiss) {
  // The log shows the colour whole, as the signed number -16711936, while the exported row carries
  // it without the high byte, equal to kGreen.
  const auto rayColor = static_cast<std::int32_t>(0xFF00FF00u);  // high byte set
  host_.setYesNo(kFillSinglePrintInput, false);
  line(100.25f, kRed, "L1");
  line(102.25f, kRed, "L2");
  ray(104.0f, rayColor, "R1");
  rectangle(110.0f, 111.0f, "S1");
  rectangle(121.0f, 120.0f, "S2");
  runExport();

  EXPECT_EQ(lookupsOf(host_, kChart),
            (std::vector<std::pair<std::int32_t, std::int32_t>>{
                {3, 0}, {3, 1}, {3, 2}, {40, 0}, {40, 1}, {26, 0}, {26, 1}, {26, 2}}));
  EXPECT_EQ(drawingLines(host_), (std::vector<std::string>{
                                     "processing graph for char number 2",
                                     "line drawn : 100 color : 255 text : L1",
                                     "line drawn : 102 color : 255 text : L2",
                                     "line ray drawn : 104 color : -16711936 text : R1",
                                     "found rect[110.00,111.00] color[1193046] text[S1]",
                                     "found rect[121.00,120.00] color[1193046] text[S2]",
                                 }));
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"100.25", "L1", kRed},
                                                     {"102.25", "L2", kRed},
                                                     {"104.00", "R1", kGreen},
                                                     {"111.00", "S1 UP", kRectColor},
                                                     {"110.00", "S1 DOWN", kRectColor},
                                                     {"121.00", "S2 UP", kRectColor},
                                                     {"120.00", "S2 DOWN", kRectColor}}));
}

struct ImportCase {
  const char* name;
  bool importLine;
  bool importSinglePrint;
  std::vector<std::pair<std::int32_t, std::int32_t>> lookups;
  std::vector<std::string> lines;
  std::vector<ExportedRow> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the case as raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class DrawingImportFlags : public ChartDrawingsTest,
                           public ::testing::WithParamInterface<ImportCase> {};

// The line switch governs lines and rays together, the single print switch the rectangles. A type
// switched off is not looked up at all, and the chart's own log line appears even with both off.
// The rectangle is one tick of 0.25 high, so it has no price strictly between its edges and adds
// no fill row.
TEST_P(DrawingImportFlags, ChooseTheTypesAskedFor) {
  const ImportCase& c = GetParam();
  host_.setYesNo(kImportLineInput, c.importLine);
  host_.setYesNo(kImportSinglePrintInput, c.importSinglePrint);
  line(100.0f, kRed, "L");
  ray(101.0f, kGreen, "R");
  rectangle(102.0f, 102.25f, "S");
  runExport();
  EXPECT_EQ(lookupsOf(host_, kChart), c.lookups);
  EXPECT_EQ(drawingLines(host_), c.lines);
  EXPECT_EQ(exportedLevels(), c.rows);
}

const char kChartLine[] = "processing graph for char number 2";
const char kLineLine[] = "line drawn : 100 color : 255 text : L";
const char kRayLine[] = "line ray drawn : 101 color : 65280 text : R";
const char kRectLine[] = "found rect[102.00,102.25] color[1193046] text[S]";
const ExportedRow kLineRow{"100.00", "L", kRed};
const ExportedRow kRayRow{"101.00", "R", kGreen};
const ExportedRow kHighRow{"102.25", "S UP", kRectColor};
const ExportedRow kLowRow{"102.00", "S DOWN", kRectColor};

// With an empty prefix the test names start at the suite name. The lambda supplies the last part,
// so the case names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , DrawingImportFlags,
    ::testing::Values(
        ImportCase{"Both", true, true, {{3, 0}, {3, 1}, {40, 0}, {40, 1}, {26, 0}, {26, 1}},
                   {kChartLine, kLineLine, kRayLine, kRectLine},
                   {kLineRow, kRayRow, kHighRow, kLowRow}},
        ImportCase{"SinglePrintOnly", false, true, {{26, 0}, {26, 1}},
                   {kChartLine, kRectLine}, {kHighRow, kLowRow}},
        ImportCase{"LinesOnly", true, false, {{3, 0}, {3, 1}, {40, 0}, {40, 1}},
                   {kChartLine, kLineLine, kRayLine}, {kLineRow, kRayRow}},
        ImportCase{"Neither", false, false, {}, {kChartLine}, {}}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

struct RectangleCase {
  const char* name;
  float first;
  float second;
  std::vector<ExportedRow> rows;
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

class SinglePrintRectangle : public ChartDrawingsTest,
                             public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(SinglePrintRectangle, GivesEdgesThenFillsFromTheLowestUp) {
  const RectangleCase& c = GetParam();
  // Fixes the text of a price that is not a number, which C runtimes write differently, and keeps
  // the sign of a negative zero. The decimals asked for are ignored: two are always written.
  host_.setPriceFormatter([](double price, std::int32_t) {
    if (std::isnan(price)) return std::string("NaN");
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", price);
    return std::string(text);
  });
  rectangle(c.first, c.second, "SP");
  runExport();
  EXPECT_EQ(exportedLevels(), c.rows);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Shared by both directions: the edges come first, high before low, then the fills upwards from
// the low edge.
const std::vector<ExportedRow> kSpanRows{{"101.00", "SP UP", kRectColor},
                                      {"100.00", "SP DOWN", kRectColor},
                                      {"100.25", "*", kRectColor},
                                      {"100.50", "*", kRectColor},
                                      {"100.75", "*", kRectColor}};

// One rule explains these cases: the first edge is the high one only if it compares greater than
// the second. A comparison with NaN is false, so the second edge becomes UP whether it is the NaN
// or the number. Flat edges share one price, so they meet in a single row with joined notes.
INSTANTIATE_TEST_SUITE_P(
    , SinglePrintRectangle,
    ::testing::Values(
        RectangleCase{"Upwards", 100.0f, 101.0f, kSpanRows},
        RectangleCase{"Downwards", 101.0f, 100.0f, kSpanRows},
        RectangleCase{"Flat", 100.5f, 100.5f, {{"100.50", "SP UP/SP DOWN", kRectColor}}},
        // Equal as numbers, +0 is not above -0: the second edge is the high one,
        // and the chart writes the two apart.
        RectangleCase{"SignedZeroEdges", 0.0f, -0.0f,
                      {{"-0.00", "SP UP", kRectColor}, {"0.00", "SP DOWN", kRectColor}}},
        RectangleCase{"FirstNotANumber", kNaN, 100.0f,
                      {{"100.00", "SP UP", kRectColor}, {"NaN", "SP DOWN", kRectColor}}},
        RectangleCase{"SecondNotANumber", 100.0f, kNaN,
                      {{"NaN", "SP UP", kRectColor}, {"100.00", "SP DOWN", kRectColor}}}),
    [](const ::testing::TestParamInfo<RectangleCase>& info) {
      return std::string(info.param.name);
    });

// The suffixes bring their own leading space, so a rectangle without text gives " UP" and " DOWN".
TEST_F(ChartDrawingsTest, DrawingWithoutTextGivesEmptyNoteOrSuffixesAlone) {
  host_.setYesNo(kFillSinglePrintInput, false);
  line(50.0f, kRed, "");
  rectangle(60.0f, 61.0f, "");
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"50.00", "", kRed},
                                                     {"61.00", " UP", kRectColor},
                                                     {"60.00", " DOWN", kRectColor}}));
  ASSERT_EQ(drawingLines(host_).size(), 3u);
  EXPECT_EQ(drawingLines(host_)[1], "line drawn : 50 color : 255 text : ");
}

// The second pass meets prices that already have rows: it adds its note after a slash instead of a
// new row. The fill at 20.25 differs, keeping a single "*" after two passes.
TEST_F(ChartDrawingsTest, ChartListedTwiceIsHarvestedTwice) {
  host_.setString(kChartsWithGraphInput, "2,2");
  line(10.0f, kRed, "L");
  rectangle(20.0f, 20.5f, "R");
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"10.00", "L/L", kRed},
                                                     {"20.50", "R UP/R UP", kRectColor},
                                                     {"20.00", "R DOWN/R DOWN", kRectColor},
                                                     {"20.25", "*", kRectColor}}));
  EXPECT_EQ(logLinesStartingWith(host_, "processing graph"),
            (std::vector<std::string>{kChartLine, kChartLine}));
}

struct FillCase {
  const char* name;
  float low;
  float high;
  float tick;
  std::int32_t valueFormat;
  // Calls, not rows: a fill whose text equals that of an edge is listed here but gets no row. The
  // texts must differ from one another, since the test expects a row for each of the others.
  std::vector<std::string> fills;  // price texts of the fill calls, in order
  bool stopped = false;            // ends with the fill-limit error line
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// A fill that never ends is ended by the test's time limit (tests/CMakeLists.txt).
class SinglePrintFill : public ChartDrawingsTest, public ::testing::WithParamInterface<FillCase> {};

// `decimals` is the case's value format, so that the text matches what the host writes for the
// same price. The precision of "%.*f" must be an int, hence the cast.
std::string priceText(float price, std::int32_t decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), static_cast<double>(price));
  return text;
}

// Every 32-bit price strictly between two prices, written exactly.
std::vector<std::string> everyFloatBetween(float low, float high, std::int32_t decimals) {
  std::vector<std::string> texts;
  for (float p = std::nextafter(low, high); p < high; p = std::nextafter(p, high)) {
    texts.push_back(priceText(p, decimals));
  }
  return texts;
}

const char kFillStopLine[] = "Single print fill stopped after 10000 levels";

// Checks the fill from three sides: the update calls, the rows that result and the error lines.
// Calls and rows can differ: in LastSumAHairBelowHigh the call for "1.7" is expected, but its text
// is already that of the high edge.
TEST_P(SinglePrintFill, EndsAndAddsEveryTickStrictlyBelowHigh) {
  const FillCase& c = GetParam();
  host_.setTickSize(c.tick);
  host_.setValueFormat(c.valueFormat);
  rectangle(c.low, c.high, "SP");
  runExport();

  std::vector<std::string> expectedCalls;
  std::vector<ExportedRow> expectedRows{{priceText(c.high, c.valueFormat), "SP UP", kRectColor},
                                     {priceText(c.low, c.valueFormat), "SP DOWN", kRectColor}};
  for (const std::string& fill : c.fills) {
    expectedCalls.push_back(updateLevelsLine(fill, kRectColor, "*"));
    if (fill != expectedRows[0].level && fill != expectedRows[1].level) {
      expectedRows.push_back(ExportedRow{fill, "*", kRectColor});
    }
  }
  std::vector<std::string> fillCalls;
  for (const std::string& text : logLinesStartingWith(host_, "updateLevels")) {
    // Only fills carry the note "*"; the edges end in "SP UP" or "SP DOWN". The length is tested
    // first because size() - 7 would wrap around on a shorter text.
    if (text.size() >= 7 && text.compare(text.size() - 7, 7, "text[*]") == 0) {
      fillCalls.push_back(text);
    }
  }
  EXPECT_EQ(fillCalls, expectedCalls);
  EXPECT_EQ(exportedLevels(), expectedRows);
  std::vector<std::string> errors;
  for (const hostsim::LogLine& line : host_.log()) {
    // A flag other than zero marks an error line. Comparing the whole list also fails a case that
    // logs an error it does not expect.
    if (line.flag != 0) errors.push_back(line.text);
  }
  EXPECT_EQ(errors,
            c.stopped ? std::vector<std::string>{kFillStopLine} : std::vector<std::string>{});
}

// The comparison with high is made after rounding to 32 bits. In SumThatRoundsToHigh the sum is
// 100.25 - 2^-20, but prices near 100 lie 2^-17 apart, so it becomes 100.25 and is not added. The
// limit counts ticks, not rows: at 1e-7 the second new price would need about 29300 ticks, so the
// fill stops at 10000 with one row, while a tick of 0.001 crosses the same span in about 1000.
INSTANTIATE_TEST_SUITE_P(
    , SinglePrintFill,
    ::testing::Values(
        FillCase{"QuarterTicks", 100.0f, 101.0f, 0.25f, 2, {"100.25", "100.50", "100.75"}},
        // 0.1 in 32 bits is a hair above 0.1: the fifth tick passes high.
        FillCase{"EachPriceFromItsCountOfTicks", 100.0f, 100.5f, 0.1f, 2,
                 {"100.10", "100.20", "100.30", "100.40"}},
        // The third sum lies a hair below high and reads like it: no row of its own.
        FillCase{"LastSumAHairBelowHigh", 1.4f, 1.7f, 0.1f, 1, {"1.5", "1.6", "1.7"}},
        // Below high as a double, high itself once rounded to 32 bits.
        FillCase{"SumThatRoundsToHigh", 100.0f, 100.25f, 0.25f - 0x1p-20f, 2, {}},
        FillCase{"SmallTickThatAdvances", 1.0f, 1.003f, 0.001f, 3, {"1.001", "1.002"}},
        FillCase{"LessThanOneTick", 100.0f, 100.2f, 0.25f, 2, {}},
        FillCase{"ZeroTick", 100.0f, 101.0f, 0.0f, 2, {}},
        FillCase{"NegativeTick", 100.0f, 101.0f, -0.25f, 2, {}},
        FillCase{"NotANumberTick", 100.0f, 101.0f, std::numeric_limits<float>::quiet_NaN(), 2,
                 {}},
        FillCase{"LowEdgeInfinite", -std::numeric_limits<float>::infinity(), 100.0f, 0.25f, 2,
                 {}},
        // One step below the largest float, a tick of that step, an infinite
        // high: the fill lands on the largest float itself, and the next sum
        // has no 32-bit price.
        FillCase{"OntoTheLargestFloat",
                 std::nextafter(std::numeric_limits<float>::max(), 0.0f),
                 std::numeric_limits<float>::infinity(), 0x1p104f, 0,
                 {priceText(std::numeric_limits<float>::max(), 0)}},
        // The 32-bit step here is 1/512: ticks that repeat a price are skipped.
        FillCase{"TickFinerThanThe32BitStep", 30000.0f, 30001.0f, 0.001f, 9,
                 everyFloatBetween(30000.0f, 30001.0f, 9)},
        // 9766 ticks move the price by one step; the limit ends the fill soon after.
        FillCase{"TinyTickStopsAtTheLimit", 30000.0f, 30001.0f, 1e-7f, 9, {"30000.001953125"},
                 true}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eqtest
