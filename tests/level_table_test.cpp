/*
 * Checks how notes that arrive at one formatted price become one exported row, and which note and
 * color that row ends up with. A test first fills the simulated host with slots, line drawings and
 * text inputs, then calls runExport, then compares exportedLevels and sometimes the log. Inputs
 * have to be in place before runExport, and they stay in the host, so a second run in the same
 * test sees the earlier ones plus what was changed. The merge rules sit in a table of cases;
 * order, price formatting and long texts have tests of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

constexpr std::int32_t kOtherChart = 5;  // the study runs on chart 1
// Red is in the low byte, as in a Windows COLORREF, so kRed is 255 as an integer and kBlue is
// 16711680.
constexpr std::int32_t kRed = 0x0000ff;
constexpr std::int32_t kGreen = 0x00ff00;
constexpr std::int32_t kBlue = 0xff0000;

class LevelTableTest : public StudyTest {
 protected:
  // Slot j offers `note` in `color` at `price`: the last value of a subgraph
  // on another chart, one subgraph per slot.
  void slotNote(std::int32_t j, const char* note, std::int32_t color, float price) {
    const std::int32_t title = slotTitleInput(j);
    host_.setString(title, note);
    host_.setColor(title + 1, color);
    // Chart, study and subgraph here must match the setSubgraph call below, or the slot would
    // point at a subgraph without the price. Using j as the subgraph keeps the slots from
    // overwriting each other's value.
    host_.setReference(title + 2, kOtherChart, 1, j);
    hostsim::Subgraph values;
    values.values = {price};
    host_.setSubgraph(kOtherChart, 1, j, values);
  }
};

struct Arrival {
  const char* note;
  std::int32_t color;
};

struct MergeCase {
  const char* name;
  const char* fillText;
  const char* separator;
  std::vector<Arrival> arrivals;  // in call order, all at one price
  ExportedRow row;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MergeCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in testing::Test, so only WithParamInterface is added; TestWithParam
// would add a second Test base.
class LevelMergeRules : public LevelTableTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(LevelMergeRules, GiveOneRowAndLogEveryCall) {
  const MergeCase& c = GetParam();
  host_.setString(kTextFillInput, c.fillText);
  host_.setString(kSeparatorInput, c.separator);
  std::vector<std::string> expectedLog;
  for (std::size_t k = 0; k < c.arrivals.size(); ++k) {
    const Arrival& a = c.arrivals[k];
    // Slots count from 1, and their order is the call order the case relies on.
    slotNote(static_cast<std::int32_t>(k + 1), a.note, a.color, 100.0f);
    // The expected line holds the arrival's own note and color, not the merged ones, and is
    // expected even for an arrival that leaves the row unchanged.
    expectedLog.push_back(updateLevelsLine("100.00", a.color, a.note));
  }
  runExport();
  EXPECT_EQ(exportedLevels(), std::vector<ExportedRow>{c.row});
  EXPECT_EQ(logLinesStartingWith(host_, "updateLevels"), expectedLog);
}

// The stored text as a whole is compared with the fill text: with fill "A/B", A and B join to
// "A/B", C then replaces that and brings blue, and D and E append to give "C/D/E". Replacing takes
// the new color, appending keeps the old one. That tells two cases with the result "Beta" apart:
// with an empty fill text the empty note is replaced and the row turns green, with fill "*" and an
// empty separator Beta is appended and it stays red.
INSTANTIATE_TEST_SUITE_P(
    , LevelMergeRules,
    ::testing::Values(
        MergeCase{"TwoNotesJoinWithSeparator", "*", "/",
                  {{"Alpha", kRed}, {"Beta", kGreen}}, {"100.00", "Alpha/Beta", kRed}},
        MergeCase{"ThreeNotesInCallOrder", "*", "/",
                  {{"Alpha", kRed}, {"Beta", kGreen}, {"Gamma", kBlue}},
                  {"100.00", "Alpha/Beta/Gamma", kRed}},
        MergeCase{"FourNotesInCallOrder", "*", "/",
                  {{"Alpha", kRed}, {"Beta", kGreen}, {"Gamma", kBlue}, {"Delta", kGreen}},
                  {"100.00", "Alpha/Beta/Gamma/Delta", kRed}},
        MergeCase{"MergedNoteEqualToFillIsReplacedThenMerges", "A/B", "/",
                  {{"A", kRed}, {"B", kGreen}, {"C", kBlue}, {"D", kRed}, {"E", kGreen}},
                  {"100.00", "C/D/E", kBlue}},
        MergeCase{"SameNoteIsAppendedAgain", "*", "/",
                  {{"Alpha", kRed}, {"Alpha", kGreen}}, {"100.00", "Alpha/Alpha", kRed}},
        MergeCase{"FillOnRealNoteChangesNothing", "*", "/",
                  {{"Alpha", kRed}, {"*", kGreen}}, {"100.00", "Alpha", kRed}},
        MergeCase{"RealNoteReplacesFillAndItsColor", "*", "/",
                  {{"*", kRed}, {"Alpha", kGreen}}, {"100.00", "Alpha", kGreen}},
        MergeCase{"SecondFillChangesNothing", "*", "/",
                  {{"*", kRed}, {"*", kGreen}}, {"100.00", "*", kRed}},
        MergeCase{"ReplacedFillMergesLikeAnyNote", "*", "/",
                  {{"*", kRed}, {"Alpha", kGreen}, {"Beta", kBlue}},
                  {"100.00", "Alpha/Beta", kGreen}},
        MergeCase{"EmptyNoteReplacesFill", "*", "/",
                  {{"*", kRed}, {"", kGreen}}, {"100.00", "", kGreen}},
        MergeCase{"EmptyNoteLeavesSeparatorAtEnd", "*", "/",
                  {{"Alpha", kRed}, {"", kGreen}}, {"100.00", "Alpha/", kRed}},
        MergeCase{"NoteOnEmptyStoredNoteGetsSeparatorInFront", "*", "/",
                  {{"", kRed}, {"Beta", kGreen}}, {"100.00", "/Beta", kRed}},
        MergeCase{"EmptyFillTextEmptyNoteChangesNothing", "", "/",
                  {{"Alpha", kRed}, {"", kGreen}}, {"100.00", "Alpha", kRed}},
        MergeCase{"EmptyFillTextEmptyStoredNoteIsReplaced", "", "/",
                  {{"", kRed}, {"Beta", kGreen}}, {"100.00", "Beta", kGreen}},
        MergeCase{"EmptySeparatorJoinsDirectly", "*", "",
                  {{"Alpha", kRed}, {"Beta", kGreen}}, {"100.00", "AlphaBeta", kRed}},
        MergeCase{"EmptySeparatorOnEmptyStoredNoteKeepsColor", "*", "",
                  {{"", kRed}, {"Beta", kGreen}}, {"100.00", "Beta", kRed}},
        MergeCase{"FillTextComparedByteForByte", "fill", "/",
                  {{"Alpha", kRed}, {"FILL", kGreen}, {"fill ", kBlue}},
                  {"100.00", "Alpha/FILL/fill ", kRed}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The slot is handled before the line, so its note comes first and its color stays. No separator
// is set, so the slash is the default one.
TEST_F(LevelTableTest, SlotAndLineAtOnePriceTextMergeWithTheSlotsColor) {
  slotNote(1, "Alpha", kRed, 100.0f);
  host_.setString(kChartsWithGraphInput, "2");
  host_.addDrawing(2, kLineDrawing, hostsim::Drawing{100.0f, 0, kGreen, "Beta"});
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"100.00", "Alpha/Beta", kRed}}));
}

// Rows are not sorted by price: 103, 101 and 102 keep slot order and 100 follows from the lines. E
// finds the 101 row already there and joins B instead of adding a row.
TEST_F(LevelTableTest, RowsComeInFirstSeenOrder) {
  slotNote(1, "A", kRed, 103.0f);
  slotNote(2, "B", kRed, 101.0f);
  slotNote(3, "C", kRed, 102.0f);
  host_.setString(kChartsWithGraphInput, "2");
  host_.addDrawing(2, kLineDrawing, hostsim::Drawing{100.0f, 0, kGreen, "D"});
  host_.addDrawing(2, kLineDrawing, hostsim::Drawing{101.0f, 0, kGreen, "E"});
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"103.00", "A", kRed},
                                                     {"101.00", "B/E", kRed},
                                                     {"102.00", "C", kRed},
                                                     {"100.00", "D", kGreen}}));
}

// The formatted text decides what one level is, not the float: both prices read "100.00" with two
// decimals.
TEST_F(LevelTableTest, PricesAlikeInTheValueFormatAreOneLevel) {
  slotNote(1, "Alpha", kRed, 100.001f);
  slotNote(2, "Beta", kGreen, 100.004f);
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"100.00", "Alpha/Beta", kRed}}));

  // With three decimals the same inputs give two rows, and nothing merged in the first run carries
  // over.
  host_.setValueFormat(3);
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"100.001", "Alpha", kRed},
                                                     {"100.004", "Beta", kGreen}}));
}

// An empty price text is a key like any other, so -1 and -2 meet in one row even though 7 arrives
// between them.
TEST_F(LevelTableTest, PricesFormattedEmptyShareOneRow) {
  host_.setPriceFormatter([](double price, std::int32_t) {
    return price < 0 ? std::string() : std::to_string(static_cast<int>(price));
  });
  slotNote(1, "Alpha", kRed, -1.0f);
  slotNote(2, "Beta", kGreen, 7.0f);
  slotNote(3, "Gamma", kBlue, -2.0f);
  runExport();
  EXPECT_EQ(exportedLevels(),
            (std::vector<ExportedRow>{{"", "Alpha/Gamma", kRed}, {"7", "Beta", kGreen}}));
}

TEST_F(LevelTableTest, LongMergedNoteStaysWholeWhileTheLogLineIsCut) {
  const std::string longNote(300, 'x');
  slotNote(1, longNote.c_str(), kRed, 100.0f);
  slotNote(2, longNote.c_str(), kRed, 100.0f);
  runExport();
  EXPECT_EQ(exportedLevels(),
            (std::vector<ExportedRow>{{"100.00", longNote + "/" + longNote, kRed}}));

  // Input 12 is the title of slot 1. The log shows each note on its own, so 300 characters would
  // still fit; 600 are needed to pass the cut at 500.
  host_.setString(12, std::string(600, 'y').c_str());
  runExport();
  const std::vector<std::string> lines = logLinesStartingWith(host_, "updateLevels");
  // Two lines after two runs means the log read here covers the latest run only. The assertion
  // also guards the index below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], updateLevelsLine("100.00", kRed, std::string(600, 'y')).substr(0, 500));
  ASSERT_EQ(exportedLevels().size(), 1u);
  // The exported note keeps all 600 + 1 + 300 = 901 characters.
  EXPECT_EQ(exportedLevels()[0].note, std::string(600, 'y') + "/" + longNote);
}

}  // namespace
}  // namespace eqtest
