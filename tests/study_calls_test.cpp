/*
 * Drives the study function through the host's defaults, bar, final and menu pick calls.
 * ShortcutMenuTest follows the menu entry, whose id is kept between calls: while it is 0 or less,
 * a call at bar 0 tries to add the entry. The other tests mostly start an export by reporting a
 * pick equal to the stored id, then check the log, the folder and the host's records. They cover
 * the order of a run, faults, unusable file names and the list of charts. Inputs must be set
 * before the pick, because the whole export runs within that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

using hostsim::LogLine;

// The 1 marks an error line; the lines of a normal run carry 0.
const LogLine kMenuAddFailed{"Add ACS Chart Shortcut Menu Item failed", 1};

// Removals are recorded without a caption, so the checks on them pass an empty one.
bool sameCall(const hostsim::MenuCall& call, std::int32_t chart, const std::string& caption,
              std::int32_t id) {
  return call.chartNumber == chart && call.caption == caption && call.entryId == id;
}

// The shortcut-menu entry over a series of calls; the study is declared, nothing added yet.
class ShortcutMenuTest : public ::testing::Test {
 protected:
  ShortcutMenuTest() : host_(studyModule()) {
    host_.defaultsCall();
    host_.setChartNumber(7);
  }

  hostsim::Host host_;
};

// The ids given to setMenuEntryResults are handed out one per add. The stored 42 keeps later calls
// at bar 0 from adding again, though they still set the flag.
TEST_F(ShortcutMenuTest, FirstCallAtBarZeroAddsTheEntryOnceAndStoresItsId) {
  host_.setMenuEntryResults({42});
  host_.barCall(0);

  ASSERT_EQ(host_.menuAdds().size(), 1u);
  EXPECT_TRUE(sameCall(host_.menuAdds()[0], 7, "Export Quenlor", 42));
  EXPECT_EQ(host_.menuEntryId(), 42);
  EXPECT_EQ(host_.study().setAtBarZero, 1);
  EXPECT_TRUE(host_.log().empty());

  // Cleared by hand, so that the check further down can show the flag being set again.
  host_.study().setAtBarZero = 0;
  host_.barCall(0);
  host_.barCall(3);
  host_.barCall(0);
  EXPECT_EQ(host_.menuAdds().size(), 1u);
  EXPECT_EQ(host_.menuEntryId(), 42);
  EXPECT_EQ(host_.study().setAtBarZero, 1);  // set again at bar 0, with no add
  EXPECT_TRUE(host_.menuRemovals().empty());
}

// Only index 0 counts as bar 0, so -1 is just another bar. A failed id of -3 is left as it is,
// because retries happen at bar 0.
TEST_F(ShortcutMenuTest, OtherBarsNeverAddNorSetTheFlag) {
  for (std::int32_t bar : {1, 250, -1}) host_.barCall(bar);
  host_.setMenuEntryId(-3);
  host_.barCall(2);

  EXPECT_TRUE(host_.menuAdds().empty());
  EXPECT_EQ(host_.study().setAtBarZero, 0);
  EXPECT_EQ(host_.menuEntryId(), -3);
}

// Each failed id is stored as it comes, so the last one, -2, remains. Being below 1, it makes the
// next call at bar 0 try again, and each failed try logs its own error line.
TEST_F(ShortcutMenuTest, FailedAddIsLoggedAndRetriedOnEveryCallAtBarZero) {
  host_.setMenuEntryResults({-1, -5, -2});
  host_.barCall(0);
  host_.barCall(4);  // not retried off bar 0
  host_.barCall(0);
  host_.barCall(0);

  EXPECT_EQ(host_.menuAdds().size(), 3u);
  EXPECT_EQ(host_.menuEntryId(), -2);
  EXPECT_EQ(host_.log(), std::vector<LogLine>(3, kMenuAddFailed));

  host_.clearRecords();
  host_.barCall(0);  // the host now succeeds
  EXPECT_EQ(host_.menuAdds().size(), 1u);
  EXPECT_GE(host_.menuEntryId(), 1);
  EXPECT_TRUE(host_.log().empty());
}

// Zero falls between the two cases: it is not logged as a failure, which takes a negative id, but
// it does not count as an entry either, so the add is repeated until the host gives 9.
TEST_F(ShortcutMenuTest, AddReturningZeroIsStoredSilentlyAndRetried) {
  host_.setMenuEntryResults({0, 0, 9});
  host_.barCall(0);
  EXPECT_EQ(host_.menuEntryId(), 0);
  host_.barCall(0);
  host_.barCall(0);

  EXPECT_EQ(host_.menuAdds().size(), 3u);
  EXPECT_EQ(host_.menuEntryId(), 9);
  EXPECT_TRUE(host_.log().empty());
}

// Removing the entry does not clear its id. The second final call, at bar 0, therefore removes
// with 42 again and adds nothing, because 42 still counts as an entry.
TEST_F(ShortcutMenuTest, FinalCallRemovesWithTheStoredIdAndKeepsIt) {
  host_.setMenuEntryResults({42});
  host_.barCall(0);
  host_.clearRecords();

  host_.study().currentBarIndex = 5;
  host_.finalCall();
  ASSERT_EQ(host_.menuRemovals().size(), 1u);
  EXPECT_TRUE(sameCall(host_.menuRemovals()[0], 7, "", 42));
  EXPECT_EQ(host_.menuEntryId(), 42);

  host_.study().currentBarIndex = 0;
  host_.finalCall();
  EXPECT_EQ(host_.menuRemovals().size(), 2u);
  EXPECT_TRUE(host_.menuAdds().empty());
  EXPECT_EQ(host_.menuEntryId(), 42);
}

// A final call removes whatever id is stored, even a failed one, and then goes through the same
// step at bar 0 as a bar call, which adds the entry as 8.
TEST_F(ShortcutMenuTest, FinalCallAtBarZeroWithoutEntryAddsAfterTheRemoval) {
  host_.setMenuEntryResults({-1, 8});
  host_.barCall(0);
  host_.clearRecords();

  host_.study().currentBarIndex = 0;
  host_.finalCall();
  // The removal saw the failed id, so it ran before the new add.
  ASSERT_EQ(host_.menuRemovals().size(), 1u);
  EXPECT_TRUE(sameCall(host_.menuRemovals()[0], 7, "", -1));
  ASSERT_EQ(host_.menuAdds().size(), 1u);
  EXPECT_TRUE(sameCall(host_.menuAdds()[0], 7, "Export Quenlor", 8));
  EXPECT_EQ(host_.menuEntryId(), 8);
}

// Withheld records are asked for through requestCallback, so a fetch shows.
TEST_F(ShortcutMenuTest, EveryCallFetchesItsInputs) {
  const std::function<void(hostsim::Host&)> calls[] = {
      [](hostsim::Host& h) { h.defaultsCall(); },
      [](hostsim::Host& h) { h.barCall(5); },
      [](hostsim::Host& h) { h.finalCall(); },
  };
  for (const auto& call : calls) {
    // Withheld again before each call, so that records fetched by the previous call cannot satisfy
    // the check.
    host_.withholdInputRecords(true);
    call(host_);
    EXPECT_NE(host_.study().inputs.records, nullptr);
  }
}

using StudyCallsTest = StudyTest;

// The iterator's constructor throws when the folder cannot be opened, so a missing folder does not
// pass as empty.
bool folderIsEmpty(const std::filesystem::path& dir) {
  return std::filesystem::directory_iterator(dir) == std::filesystem::directory_iterator();
}

std::size_t countOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// Bar 0, the final call flag and a matching pick are all set at once, and each would make another
// kind of call act. A defaults call has to ignore them all and stop after its declarations.
TEST_F(StudyCallsTest, DefaultsCallWithMatchingPickOnlyDeclares) {
  host_.clearRecords();
  StudyInterface& sc = host_.study();
  sc.setAtBarZero = 0;
  sc.currentBarIndex = 0;
  sc.isFinalCall = 1;
  sc.pickedMenuEntryId = host_.menuEntryId();

  host_.defaultsCall();
  sc.isFinalCall = 0;
  sc.pickedMenuEntryId = 0;

  // The declaration overwrites the input, which otherwise names the out.csv that the fixture's
  // exports go to.
  EXPECT_STREQ(host_.input(kFileNameInput).secondValue.text, "ESH7-ExportQuenlor.csv");  // declared anew
  EXPECT_TRUE(host_.log().empty());
  EXPECT_TRUE(host_.menuAdds().empty());
  EXPECT_TRUE(host_.menuRemovals().empty());
  EXPECT_EQ(sc.setAtBarZero, 0);
  EXPECT_EQ(host_.menuEntryId(), 1);
  EXPECT_TRUE(folderIsEmpty(dir_));
}

// A fault of the simulated host's own operations never unwinds through the
// study: the export runs to its end and the fault is raised afterwards.
TEST_F(StudyCallsTest, HostFaultIsRaisedAfterTheStudyReturns) {
  host_.setLogListener([](const LogLine& line) {
    if (line.text == "export:in") throw std::runtime_error("listener fault");
  });
  host_.clearRecords();
  EXPECT_THROW(host_.pickMenuEntry(), std::runtime_error);
  ASSERT_FALSE(host_.log().empty());
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
  EXPECT_EQ(host_.errorLineCount(), 0u);
  EXPECT_EQ(host_.study().pickedMenuEntryId, 0);  // the pick was reported for one call only
}

#if !defined(_WIN32)
// Held outside the test because the replacement must be a plain function pointer, which cannot
// capture the host's own function.
LogMessageFn hostLogMessage = nullptr;

// An int is not a std::exception, so only a catch-all handler stops it. Other lines are passed on
// to the host, which is how the guard's own error line gets into the log.
void HOST_CALL logThrowingAtTheStart(const char* text, std::int32_t flag) {
  if (std::string(text) == "export:in") throw 42;
  hostLogMessage(text, flag);
}

// A host operation that throws what the module knows nothing of meets the
// study function's last guard: one error line, nothing unwinds into the host,
// and the next pick exports. Linux only: under Wine the test program's
// exception cannot unwind through the DLL's frames.
TEST_F(StudyCallsTest, ExceptionOfAnUnknownTypeIsLoggedAndGoesNoFurther) {
  hostLogMessage = host_.study().logMessage;
  host_.study().logMessage = logThrowingAtTheStart;
  runExport();
  // Put back before the second export, which would otherwise throw at its first line as well.
  host_.study().logMessage = hostLogMessage;
  // The throw comes before the host records "export:in" and before the output file is created, so
  // the log holds the error alone and the folder stays empty.
  EXPECT_EQ(host_.log(), (std::vector<LogLine>{{"Export Quenlor failed: unexpected error", 1}}));
  EXPECT_TRUE(folderIsEmpty(dir_));

  runExport();
  EXPECT_EQ(host_.log().back(), (LogLine{"export:out", 0}));
}
#endif

// The stored id and the pick are equal here, but 0 means that nothing was picked. Bar 3 keeps the
// call from adding an entry, which would replace the stored 0.
TEST_F(StudyCallsTest, PickOfZeroNeverExports) {
  host_.setMenuEntryId(0);
  host_.clearRecords();
  host_.study().currentBarIndex = 3;
  host_.pickMenuEntry();  // reports 0, the stored id

  EXPECT_TRUE(host_.log().empty());
  EXPECT_TRUE(folderIsEmpty(dir_));
}

TEST_F(StudyCallsTest, PickOfAnotherEntryDoesNotExport) {
  host_.clearRecords();
  // Set by hand and sent with a plain call, because pickMenuEntry reports the stored id itself.
  host_.study().pickedMenuEntryId = host_.menuEntryId() + 1;
  host_.call();
  host_.study().pickedMenuEntryId = 0;

  EXPECT_TRUE(host_.log().empty());
  EXPECT_TRUE(folderIsEmpty(dir_));
}

TEST_F(StudyCallsTest, PickLogsTheRunInOrder) {
  host_.setString(kChartsWithGraphInput, "3");
  host_.addDrawing(3, kLineDrawing, {2265.5f, 0, 0x0000FF, "POC"});
  runExport();

  const std::vector<std::string> log = logTexts(host_);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "export:in");
  EXPECT_EQ(log[1], "File created in Data directory : out.csv");
  EXPECT_EQ(log.back(), "export:out");
  EXPECT_EQ(countOf(log, "export:in"), 1u);
  EXPECT_EQ(countOf(log, "export:out"), 1u);
  EXPECT_EQ(countOf(log, "File created in Data directory : out.csv"), 1u);
  EXPECT_EQ(host_.errorLineCount(), 0u);

  // The phases in between: slots, then the chart, then the rows.
  auto at = [&log](const std::string& prefix) {
    // Gives the index of the first line with the prefix, or the log's size when there is none. A
    // missing phase therefore fails one of the comparisons below instead of passing unnoticed.
    return std::find_if(log.begin(), log.end(),
                        [&prefix](const std::string& t) { return t.rfind(prefix, 0) == 0; }) -
           log.begin();
  };
  EXPECT_LT(at("processing level number 29,"), at("processing graph for char number 3"));
  EXPECT_LT(at("processing graph for char number 3"), at("writeLine level[2265.50]"));
  EXPECT_LT(at("writeLine level[2265.50]"), static_cast<std::ptrdiff_t>(log.size()) - 1);
  EXPECT_EQ(exportedRows().size(), 1u);
}

// A list of only a comma names no chart, so each run writes just the header row. One header after
// two runs shows that the file is written anew and not appended to.
TEST_F(StudyCallsTest, EveryCallReportingThePickRunsOneExport) {
  host_.setString(kChartsWithGraphInput, ",");
  runExport();
  host_.pickMenuEntry();
  EXPECT_EQ(countOf(logTexts(host_), "export:out"), 2u);
  EXPECT_EQ(exportedFile(), kHeaderRow);
}

// The final call does both jobs: it removes the menu entry and still runs the export for the pick.
TEST_F(StudyCallsTest, FinalCallWithMatchingPickStillExports) {
  host_.setString(kChartsWithGraphInput, ",");
  host_.clearRecords();
  host_.study().pickedMenuEntryId = host_.menuEntryId();
  host_.finalCall();
  host_.study().pickedMenuEntryId = 0;

  EXPECT_EQ(host_.menuRemovals().size(), 1u);
  ASSERT_FALSE(host_.log().empty());
  EXPECT_EQ(host_.log().front().text, "export:in");
  EXPECT_EQ(host_.log().back().text, "export:out");
  EXPECT_EQ(exportedFile(), kHeaderRow);
}

class UncreatableFileTest : public StudyTest, public ::testing::WithParamInterface<const char*> {};

// A missing folder, a folder, an empty name.
TEST_P(UncreatableFileTest, FileThatCannotBeCreatedEndsTheExportAfterTheError) {
  host_.setString(kFileNameInput, GetParam());
  host_.setString(kChartsWithGraphInput, "3");
  host_.addDrawing(3, kLineDrawing, {2265.5f, 0, 0x0000FF, "POC"});
  runExport();

  // The whole log is compared, which shows that the run stops at the error without the closing
  // "export:out". The file comes before any harvesting, so there are no drawing lookups or
  // subgraph fetches either.
  const std::vector<LogLine> expected{
      {"export:in", 0}, {"Error creating output data file : " + std::string(GetParam()), 1}};
  EXPECT_EQ(host_.log(), expected);
  EXPECT_TRUE(host_.drawingLookups().empty());
  EXPECT_TRUE(host_.subgraphFetches().empty());
  EXPECT_TRUE(folderIsEmpty(dir_));
  EXPECT_EQ(host_.menuEntryId(), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, UncreatableFileTest,
                         ::testing::Values("missing/out.csv", ".", ""));

// Each case carries a function and not a value, since the cases need different setters of the
// host.
struct FileNameCase {
  const char* label;
  std::function<void(hostsim::Host&)> setUp;
};

// GoogleTest prints a parameter with this operator, so a failure shows the label and not raw
// bytes.
std::ostream& operator<<(std::ostream& out, const FileNameCase& c) { return out << c.label; }

class InvalidFileNameTest : public StudyTest,
                            public ::testing::WithParamInterface<FileNameCase> {};

// An input without readable text gives the word INVALID, which is then used as the whole file
// name, with no extension added.
TEST_P(InvalidFileNameTest, NameThatIsNoTextGivesFileNamedInvalid) {
  GetParam().setUp(host_);
  host_.setString(kChartsWithGraphInput, ",");
  runExport();

  EXPECT_EQ(readFile(dir_ / "INVALID"), kHeaderRow);
  ASSERT_GE(host_.log().size(), 2u);
  EXPECT_EQ(host_.log()[1].text, "File created in Data directory : INVALID");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InvalidFileNameTest,
    ::testing::Values(FileNameCase{"NoText", [](hostsim::Host& h) { h.setString(kFileNameInput, nullptr); }},
                      FileNameCase{"YesNo", [](hostsim::Host& h) { h.setYesNo(kFileNameInput, true); }},
                      FileNameCase{"Color", [](hostsim::Host& h) { h.setColor(kFileNameInput, 0x123); }}),
    [](const ::testing::TestParamInfo<FileNameCase>& info) { return info.param.label; });

// The charts harvested, in order, read from the host's lookups of lines at index 0.
std::vector<std::int32_t> harvestedCharts(const hostsim::Host& host) {
  // A chart's lines are looked up by index from 0, so index 0 marks the start of one chart's
  // harvest. Counting only those keeps the order and shows a chart twice if it is harvested twice.
  std::vector<std::int32_t> charts;
  for (const hostsim::DrawingLookup& lookup : host.drawingLookups()) {
    if (lookup.drawingType == kLineDrawing && lookup.index == 0) {
      charts.push_back(lookup.chartNumber);
    }
  }
  return charts;
}

struct ChartInputCase {
  const char* label;
  std::function<void(hostsim::Host&)> setUp;
  std::vector<std::int32_t> charts;
};

std::ostream& operator<<(std::ostream& out, const ChartInputCase& c) { return out << c.label; }

class ChartsWithGraphTest : public StudyTest,
                            public ::testing::WithParamInterface<ChartInputCase> {};

TEST_P(ChartsWithGraphTest, InputFourNamesTheHarvestedCharts) {
  GetParam().setUp(host_);
  runExport();

  EXPECT_EQ(harvestedCharts(host_), GetParam().charts);
  EXPECT_EQ(host_.log().back().text, "export:out");
}

// The text is split at commas and empty parts are dropped. In " 5,,2, 5x" the blanks before a
// number and the letter after it are ignored, which gives 5, 2, 5 with the repeat kept. A yes/no
// input has no readable text and ends up as chart 0, the same as the declared list.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ChartsWithGraphTest,
    ::testing::Values(
        ChartInputCase{"AsDeclared", [](hostsim::Host&) {}, {0}},
        ChartInputCase{"NotAString", [](hostsim::Host& h) { h.setYesNo(kChartsWithGraphInput, true); }, {0}},
        ChartInputCase{"CommasOnly", [](hostsim::Host& h) { h.setString(kChartsWithGraphInput, ",,,"); }, {}},
        ChartInputCase{"InTextOrder", [](hostsim::Host& h) { h.setString(kChartsWithGraphInput, " 5,,2, 5x"); },
                       {5, 2, 5}}),
    [](const ::testing::TestParamInfo<ChartInputCase>& info) { return info.param.label; });

// The chart list is left as declared, so this shows that chart 0 is really harvested into a row
// and not merely looked up.
TEST_F(StudyCallsTest, DeclaredChartListHarvestsDrawingsOfChartZero) {
  host_.addDrawing(0, kLineDrawing, {2265.5f, 0, 0x0000FF, "POC"});
  runExport();

  ASSERT_EQ(exportedRows().size(), 1u);
  EXPECT_NE(exportedRows()[0].find("\"POC\""), std::string::npos);
}

}  // namespace
}  // namespace eqtest
