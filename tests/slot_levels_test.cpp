/*
 * Checks how an export turns the study's 29 level slots into rows. A slot has a title, a colour
 * and a reference to a chart, study and subgraph. The tests give the simulated host references and
 * subgraphs, run the export, then compare the slot log lines, the recorded fetches and the
 * exported rows. Host data must be set before runExport, since the slots are fetched during it.
 * Two parameterised suites cover which value a slot takes and when it gives no level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/study_fixture.h"

namespace eqtest {
namespace {

constexpr std::int32_t kOwnChart = 1;  // the fixture's study chart
constexpr std::int32_t kOtherChart = 2;
constexpr std::int32_t kMagenta = 0xff00ff;  // the slots' default colour

// A slot's inputs follow one another: the title, then the colour, then the reference, hence the
// step of two.
std::int32_t referenceInput(std::int32_t j) { return slotTitleInput(j) + 2; }

hostsim::Subgraph subgraphOf(std::vector<float> values) {
  hostsim::Subgraph data;
  data.values = std::move(values);
  return data;
}

// Compared exactly, so the missing blanks before "subgraph" and "arraysize" matter. The size is
// the one the host reports, without the extra count.
std::string slotLine(std::int32_t j, std::int32_t chart, std::int32_t study,
                     std::int32_t subgraph, std::int32_t size) {
  return "processing level number " + std::to_string(j) + ", chart " + std::to_string(chart) +
         ", study " + std::to_string(study) + ",subgraph " + std::to_string(subgraph) +
         ",arraysize " + std::to_string(size);
}

std::vector<std::string> slotLines(const hostsim::Host& host) {
  return logLinesStartingWith(host, "processing level number ");
}

using SlotLevelsTest = StudyTest;

// Slots without a reference are fetched too, as chart 0, study 0, subgraph 0, and log a size of 0.
// A subgraph index out of range becomes 59, whether it is too high (75) or negative (-1).
TEST_F(SlotLevelsTest, EverySlotIsFetchedAndLogged) {
  host_.setReference(referenceInput(3), kOtherChart, 4, 7);
  host_.setSubgraph(kOtherChart, 4, 7, subgraphOf({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
  host_.setReference(referenceInput(5), 3, 1, 75);
  host_.setReference(referenceInput(6), 3, 1, -1);
  runExport();

  std::vector<std::string> expected;
  for (std::int32_t j = 1; j <= 29; ++j) {
    if (j == 3) {
      expected.push_back(slotLine(j, kOtherChart, 4, 7, 5));
    } else if (j == 5 || j == 6) {
      expected.push_back(slotLine(j, 3, 1, 59, 0));
    } else {
      expected.push_back(slotLine(j, 0, 0, 0, 0));
    }
  }
  EXPECT_EQ(slotLines(host_), expected);

  const std::vector<hostsim::SubgraphFetch>& fetches = host_.subgraphFetches();
  // One fetch per slot, in slot order, so slot j is found at index j - 1.
  ASSERT_EQ(fetches.size(), 29u);
  EXPECT_EQ(fetches[2].reference.chartNumber, kOtherChart);
  EXPECT_EQ(fetches[2].reference.studyId, 4);
  EXPECT_EQ(fetches[2].reference.subgraphIndex, 7);
  EXPECT_EQ(fetches[4].reference.subgraphIndex, 59);
  EXPECT_EQ(fetches[5].reference.subgraphIndex, 59);
  // Slot 3 refers to another chart and takes the last of its five values; the slots with a size of
  // 0 give no row.
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"5.00", "Title No 3", kMagenta}}));
}

// A level is logged before the next slot begins, with its colour as a decimal number: 0xff00ff is
// 16711935.
TEST_F(SlotLevelsTest, LevelIsLoggedRightAfterItsSlot) {
  host_.setReference(referenceInput(2), kOtherChart, 1, 1);
  host_.setSubgraph(kOtherChart, 1, 1, subgraphOf({9.5f}));
  runExport();
  const std::vector<std::string> log = logTexts(host_);
  const auto slot2 = std::find(log.begin(), log.end(), slotLine(2, kOtherChart, 1, 1, 1));
  ASSERT_NE(slot2, log.end());
  ASSERT_NE(slot2 + 1, log.end());
  EXPECT_EQ(*(slot2 + 1), "updateLevels level[9.50] color[16711935] text[Title No 2]");
  ASSERT_NE(slot2 + 2, log.end());
  EXPECT_EQ(*(slot2 + 2), slotLine(3, 0, 0, 0, 0));
}

// Slots left as declared refer to chart 0, study 0, subgraph 0. One value there gives 29 levels at
// the same price, merged into one row whose note joins the titles with slashes in slot order.
TEST_F(SlotLevelsTest, DefaultSlotsAllReachTheLevelTheHostGives) {
  host_.setSubgraph(0, 0, 0, subgraphOf({4.0f}));
  runExport();
  std::string note = "Title No 1";
  for (int j = 2; j <= 29; ++j) note += "/Title No " + std::to_string(j);
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"4.00", note, kMagenta}}));
}

// The size plus extraCount is the bound, and the index read is held between 0 and the bound less
// one.
struct PickCase {
  const char* name;
  std::int32_t chart;
  std::int32_t barIndex;
  std::int32_t extraCount;
  const char* level;
  std::optional<std::int32_t> size = std::nullopt;  // the values' count when unset
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class SlotValuePick : public StudyTest, public ::testing::WithParamInterface<PickCase> {};

// On the study's own chart the index is the current bar; on another chart the bar plays no part
// and the index is size - 1. The bound then limits both: four values with an extraCount of -1 have
// a bound of 3, so index 3 becomes 2 and gives 12.00 on either chart.
TEST_P(SlotValuePick, TakesTheBarOnTheOwnChartAndTheLastValueElsewhere) {
  const PickCase& c = GetParam();
  hostsim::Subgraph data = subgraphOf({10.0f, 11.0f, 12.0f, 13.0f});
  // A size of 3 puts the fourth value, 13, past the reported end, where only an extra count lets
  // the bar reach it.
  data.size = c.size;
  data.extraCount = c.extraCount;
  host_.setSubgraph(c.chart, 1, 0, data);
  host_.setReference(referenceInput(1), c.chart, 1, 0);
  host_.study().currentBarIndex = c.barIndex;
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{c.level, "Title No 1", kMagenta}}));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , SlotValuePick,
    ::testing::Values(PickCase{"OwnChartAtBar", kOwnChart, 1, 0, "11.00"},
                      PickCase{"OwnChartFirstBar", kOwnChart, 0, 0, "10.00"},
                      PickCase{"OwnChartLastBar", kOwnChart, 3, 0, "13.00"},
                      PickCase{"OwnChartBeyondTheEnd", kOwnChart, 100, 0, "13.00"},
                      PickCase{"OwnChartNegativeBar", kOwnChart, -5, 0, "10.00"},
                      PickCase{"OwnChartWithinSmallerBound", kOwnChart, 3, -1, "12.00"},
                      PickCase{"OtherChartAtBarZero", kOtherChart, 0, 0, "13.00"},
                      PickCase{"OtherChartAtBarOne", kOtherChart, 1, 0, "13.00"},
                      PickCase{"OtherChartNegativeBar", kOtherChart, -5, 0, "13.00"},
                      PickCase{"OtherChartWithinSmallerBound", kOtherChart, 0, -1, "12.00"},
                      // Three values and one extra: the bar reads into the
                      // extra one, the other chart's last value is the third.
                      PickCase{"OwnChartIntoExtraValues", kOwnChart, 3, 1, "13.00", 3},
                      PickCase{"OtherChartWithExtraValues", kOtherChart, 0, 1, "12.00", 3}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The bar call leaves its index in the study, and the export that follows reads there: bar 2 gives
// the third value, 12.00.
TEST_F(SlotLevelsTest, BarCallPicksAtTheBarItReports) {
  host_.setSubgraph(kOwnChart, 1, 0, subgraphOf({10.0f, 11.0f, 12.0f}));
  host_.setReference(referenceInput(1), kOwnChart, 1, 0);
  host_.barCall(2);
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"12.00", "Title No 1", kMagenta}}));
}

struct ResultCase {
  const char* name;
  std::vector<float> values;
  std::optional<std::int32_t> size;
  bool withoutData;
  bool onRequest;
  std::int32_t extraCount;
  std::vector<ExportedRow> rows;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class SlotHostResult : public StudyTest, public ::testing::WithParamInterface<ResultCase> {};

// The size decides whether there is a level: 0 or less gives none, even with values present. A
// positive size always gives a row here, at 0.00 when the data is absent or the bound is not
// positive. Two values with an extraCount of -2 have a bound of 0, so the price is 0.00 and not
// 6.00.
TEST_P(SlotHostResult, GivesTheSlotsLevelOrNone) {
  const ResultCase& c = GetParam();
  hostsim::Subgraph data = subgraphOf(c.values);
  data.size = c.size;
  data.withoutData = c.withoutData;
  data.onRequest = c.onRequest;
  data.extraCount = c.extraCount;
  host_.setSubgraph(kOtherChart, 1, 0, data);
  host_.setReference(referenceInput(1), kOtherChart, 1, 0);
  runExport();
  // The log shows the size as the host reports it, so a size of -1 is expected as "arraysize -1".
  const std::int32_t size = c.size.value_or(static_cast<std::int32_t>(c.values.size()));
  ASSERT_FALSE(slotLines(host_).empty());
  EXPECT_EQ(slotLines(host_).front(), slotLine(1, kOtherChart, 1, 0, size));
  EXPECT_EQ(exportedLevels(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    , SlotHostResult,
    ::testing::Values(
        ResultCase{"SizeZero", {5.0f}, 0, false, false, 0, {}},
        ResultCase{"NegativeSize", {5.0f}, -1, false, false, 0, {}},
        ResultCase{"ValueZero", {0.0f}, std::nullopt, false, false, 0,
                   {{"0.00", "Title No 1", kMagenta}}},
        ResultCase{"NegativeValue", {-2.5f}, std::nullopt, false, false, 0,
                   {{"-2.50", "Title No 1", kMagenta}}},
        ResultCase{"SizeWithoutData", {}, 3, true, false, 0, {{"0.00", "Title No 1", kMagenta}}},
        ResultCase{"BoundOfZero", {5.0f, 6.0f}, std::nullopt, false, false, -2,
                   {{"0.00", "Title No 1", kMagenta}}},
        ResultCase{"NegativeBound", {5.0f, 6.0f}, std::nullopt, false, false, -5,
                   {{"0.00", "Title No 1", kMagenta}}},
        ResultCase{"ValuesOnRequest", {7.0f, 8.0f, 9.0f}, std::nullopt, false, true, 0,
                   {{"9.00", "Title No 1", kMagenta}}}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(SlotLevelsTest, OwnChartValuesOnRequestAreReadAtTheBar) {
  hostsim::Subgraph data = subgraphOf({7.0f, 8.0f, 9.0f});
  data.onRequest = true;
  host_.setSubgraph(kOwnChart, 1, 0, data);
  host_.setReference(referenceInput(1), kOwnChart, 1, 0);
  host_.study().currentBarIndex = 1;
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"8.00", "Title No 1", kMagenta}}));
}

// The array record goes into the next fetch as the slot before left it, starting from zero bytes.
// The single row at the end shows that later slots without data do not repeat slot 1's level from
// what is left in it.
TEST_F(SlotLevelsTest, ArrayIsHandedOnUnclearedFromSlotToSlot) {
  hostsim::Subgraph data = subgraphOf({1.0f, 2.0f, 3.0f});
  data.onRequest = true;
  data.extraCount = -1;
  host_.setSubgraph(kOtherChart, 1, 0, data);
  host_.setReference(referenceInput(1), kOtherChart, 1, 0);
  runExport();

  const std::vector<hostsim::SubgraphFetch>& fetches = host_.subgraphFetches();
  ASSERT_EQ(fetches.size(), 29u);
  const StudyValueArray zero{};
  EXPECT_EQ(std::memcmp(&fetches[0].arrayBefore, &zero, sizeof zero), 0);

  // What the host left for slot 1, after the module asked for the values.
  const StudyValueArray& before2 = fetches[1].arrayBefore;
  EXPECT_EQ(before2.size, 3);
  EXPECT_EQ(before2.extraCount, -1);
  EXPECT_NE(before2.requestCallback, nullptr);
  ASSERT_NE(before2.values, nullptr);
  EXPECT_EQ(before2.values[0], 1.0f);
  EXPECT_EQ(before2.values[2], 3.0f);
  // Size 3 and extraCount -1 give a bound of 2, so the last index, 2, becomes 1 and the level is
  // 2.00.
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"2.00", "Title No 1", kMagenta}}));
}

// A title without text, or of another type, reads as INVALID, and a colour input holding a yes/no
// reads as 0x00ffffff. The slots still give their levels.
TEST_F(SlotLevelsTest, InputsOfOtherTypesReadAsTheAccessorsGive) {
  host_.setSubgraph(kOtherChart, 1, 0, subgraphOf({1.0f}));
  host_.setSubgraph(kOtherChart, 1, 1, subgraphOf({2.0f}));
  host_.setReference(referenceInput(1), kOtherChart, 1, 0);
  host_.setReference(referenceInput(2), kOtherChart, 1, 1);
  host_.setString(slotTitleInput(1), nullptr);
  host_.setYesNo(slotTitleInput(2), true);
  host_.setYesNo(slotTitleInput(2) + 1, true);
  runExport();
  EXPECT_EQ(exportedLevels(), (std::vector<ExportedRow>{{"1.00", "INVALID", kMagenta},
                                                     {"2.00", "INVALID", 0x00ffffff}}));
}

}  // namespace
}  // namespace eqtest
