// Out of memory at every heap request of an export and of a defaults call:
// the k-th counted request fails, for k = 1, 2, ... until a run completes
// without reaching k.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/platform/faults/faults.h"
#include "reliability_host.h"
#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

namespace faults = platform::faults;

constexpr char kOutOfMemoryLine[] = "Export failed: out of memory";
constexpr char kStudyOutOfMemoryLine[] = "Export Quenlor failed: out of memory";
constexpr std::int32_t kOwnChart = 1;
constexpr std::int32_t kOtherChart = 2;

hostsim::Subgraph values(std::vector<float> values) {
  hostsim::Subgraph subgraph;
  subgraph.values = std::move(values);
  return subgraph;
}

void setSlot(hostsim::Host& host, std::int32_t j, const char* title, std::int32_t color,
             std::int32_t chart, std::int32_t study, std::int32_t subgraph) {
  const std::int32_t titleInput = 12 + 3 * (j - 1);
  host.setString(titleInput, title);
  host.setColor(titleInput + 1, color);
  host.setReference(titleInput + 2, chart, study, subgraph);
}

// Every source at once: slots of the own chart, of another chart, with values
// on request and without data; lines, rays, rectangles with fills on two
// charts, one of them listed three times, so that notes merge once (in the
// arena) and again (in a text that grows); quotes and commas, and notes far
// longer than a formatted line.
void setUpRichExport(hostsim::Host& host) {
  const std::string longTitle(600, 'L');
  host.setString(kFileNameInput, "out.csv");
  host.setString(kChartsWithGraphInput, "1, 2,1,1");
  host.setChartNumber(kOwnChart);
  host.setTickSize(0.25f);

  setSlot(host, 1, "Alpha \"quoted\", comma", 0x0000ff, kOwnChart, 5, 0);
  host.setSubgraph(kOwnChart, 5, 0, values({100.0f, 101.0f, 102.0f}));
  setSlot(host, 2, longTitle.c_str(), 0x00ff00, kOtherChart, 7, 3);
  host.setSubgraph(kOtherChart, 7, 3, values({90.0f, 101.0f}));
  setSlot(host, 3, "Gamma", 0xff0000, 3, 1, 1);
  hostsim::Subgraph onRequest = values({99.5f});
  onRequest.onRequest = true;
  host.setSubgraph(3, 1, 1, onRequest);
  setSlot(host, 4, "Empty", 0x123456, 4, 1, 1);
  host.setSubgraph(4, 1, 1, values({}));
  setSlot(host, 5, "No data", 0x654321, 5, 1, 1);
  hostsim::Subgraph withoutData;
  withoutData.size = 3;
  withoutData.withoutData = true;
  host.setSubgraph(5, 1, 1, withoutData);

  host.addDrawing(kOwnChart, kLineDrawing, hostsim::Drawing{100.0f, 0, 0x111111, "Line A"});
  host.addDrawing(kOwnChart, kLineDrawing, hostsim::Drawing{105.0f, 0, 0x222222, ""});
  host.addDrawing(kOwnChart, kRayDrawing, hostsim::Drawing{101.0f, 0, 0x333333, "Ray"});
  host.addDrawing(kOwnChart, kRectangleDrawing, hostsim::Drawing{98.0f, 99.0f, 0x444444, "SP"});
  host.addDrawing(kOwnChart, kRectangleDrawing,
                  hostsim::Drawing{99.5f, 99.0f, 0x555555, "SP2"});
  host.addDrawing(kOtherChart, kLineDrawing, hostsim::Drawing{98.5f, 0, 0x666666, "On fill"});
  host.addDrawing(kOtherChart, kRectangleDrawing,
                  hostsim::Drawing{110.0f, 110.0f, 0x777777, "Flat, \"edge\""});
}

// One study instance: declared, the rich export set up, its menu entry added.
class RichStudy {
 public:
  RichStudy() : host_(countedModule()) {
    countOnlyTheModule(host_);
    host_.setSymbol(std::string("ESH7"));
    host_.defaultsCall();
    setUpRichExport(host_);
    host_.barCall(0);
    host_.clearRecords();
  }

  hostsim::Host& host() { return host_; }

 private:
  hostsim::Host host_;
};

// What one call did while its k-th counted request failed (k = 0: none).
struct FaultedCall {
  std::size_t requests = 0;
  std::size_t sites = 0;
  std::size_t operatorNew = 0;
  bool failed = false;
  bool escaped = false;
  std::size_t liveBlocks = 0;  // after the call
  std::size_t ownedByRecords = 0;
  std::vector<hostsim::LogLine> log;
};

template <typename Call>
FaultedCall callFailingAt(std::size_t k, hostsim::Host& host, Call call) {
  FaultedCall run;
  faults::resetCounters();
  faults::failRequest(k);
  call();
  run.requests = faults::countedRequests();
  run.sites = faults::requestSites();
  run.operatorNew = faults::operatorNewRequests();
  run.failed = faults::requestFailed();
  faults::resetCounters();
  run.escaped = takeEscapedException();
  run.liveBlocks = faults::liveBlocks();
  run.ownedByRecords = blocksOwnedByRecords(host);
  run.log = host.log();
  return run;
}

struct ExportRun {
  FaultedCall call;
  std::size_t liveBlocksBefore = 0;
  std::size_t openFiles = 0;
  bool fileExists = false;
  bool temporaryLeft = false;
  std::string file;
};

// A pick of the menu entry with the k-th counted request failing, over the
// old file when there is one.
ExportRun exportFailingAt(std::size_t k, const char* oldFile) {
  std::filesystem::remove("out.csv");
  if (oldFile != nullptr) std::ofstream("out.csv", std::ios::binary) << oldFile;
  RichStudy study;
  ExportRun run;
  run.liveBlocksBefore = faults::liveBlocks();
  run.call = callFailingAt(k, study.host(), [&] { study.host().pickMenuEntry(); });
  run.openFiles = faults::openFiles();
  run.fileExists = std::filesystem::exists("out.csv");
  std::set<std::string> left = filesIn(".");
  left.erase("out.csv");
  run.temporaryLeft = !left.empty();
  run.file = readFile("out.csv");
  return run;
}

bool logsLine(const std::vector<hostsim::LogLine>& log, const std::string& text) {
  for (const hostsim::LogLine& line : log) {
    if (line.text == text) return true;
  }
  return false;
}

std::size_t errorLines(const std::vector<hostsim::LogLine>& log) {
  std::size_t count = 0;
  for (const hostsim::LogLine& line : log) count += line.flag != 0 ? 1 : 0;
  return count;
}

// The lines before the failure are the complete run's, unchanged.
bool isPrefixOf(const std::vector<hostsim::LogLine>& lines, std::size_t count,
                const std::vector<hostsim::LogLine>& whole) {
  if (count > whole.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(lines[i] == whole[i])) return false;
  }
  return true;
}

void expectNoLeakAtExit() {
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found lost blocks";
#endif
}

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override { baselineBlocks_ = faults::liveBlocks(); }
  void TearDown() override {
    EXPECT_EQ(faults::liveBlocks(), baselineBlocks_) << "blocks outlived every host";
    expectNoLeakAtExit();
  }

  ScratchFolder folder_;
  std::size_t baselineBlocks_ = 0;
};

// Checks that hold whether or not the failure was reached.
void expectNothingEscapedOrLost(const FaultedCall& call) {
  EXPECT_FALSE(call.escaped);
  EXPECT_EQ(call.liveBlocks, call.ownedByRecords);
}

// What lies under the target's name before the export.
struct TargetCase {
  const char* name;
  const char* oldFile;  // null: nothing
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ExportOutOfMemory : public OutOfMemory, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ExportOutOfMemory, EveryRequestOfARichExportFailsCleanly) {
  const char* const oldFile = GetParam().oldFile;
  const ExportRun complete = exportFailingAt(0, oldFile);
  const FaultedCall& whole = complete.call;
  ASSERT_FALSE(whole.escaped);
  ASSERT_EQ(whole.liveBlocks, whole.ownedByRecords);
  ASSERT_TRUE(complete.fileExists);
  ASSERT_TRUE(logsLine(whole.log, "export:out"));
  ASSERT_EQ(errorLines(whole.log), 0u);
  // Level texts share a few arena blocks, and rows and rectangles' edge notes
  // are built on the stack, so this export makes some thirty requests.
  ASSERT_GT(whole.requests, 25u) << "the export should make many heap requests";
  // The rows that prove every source took part.
  for (const char* part : {"Alpha \"\"quoted\"\", comma/Line A", "\"98.50\",\"On fill\"",
                           "\"99.25\",\"*\"", "\"0.00\",\"No data\"", "Gamma/SP2 UP"}) {
    EXPECT_NE(complete.file.find(part), std::string::npos) << part;
  }

  std::size_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    const ExportRun run = exportFailingAt(k, oldFile);
    const FaultedCall& call = run.call;
    expectNothingEscapedOrLost(call);
    EXPECT_EQ(call.liveBlocks, run.liveBlocksBefore);
    EXPECT_EQ(run.openFiles, 0u);
    EXPECT_FALSE(run.temporaryLeft);
    if (!call.failed) {
      // Past the last request: the run is the complete one.
      EXPECT_EQ(call.requests, whole.requests);
      EXPECT_EQ(run.file, complete.file);
      EXPECT_EQ(flaggedLines(call.log), flaggedLines(whole.log));
      break;
    }
    ASSERT_FALSE(call.log.empty());
    EXPECT_EQ(flaggedLines({call.log.back()}), flaggedLines({{kOutOfMemoryLine, 1}}));
    EXPECT_EQ(errorLines(call.log), 1u);
    EXPECT_FALSE(logsLine(call.log, "export:out"));
    EXPECT_TRUE(isPrefixOf(call.log, call.log.size() - 1, whole.log));
    if (oldFile != nullptr) {
      EXPECT_EQ(run.file, oldFile) << "the old file was not kept as it was";
    } else {
      EXPECT_FALSE(run.fileExists) << "a cut-short file was left behind";
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(k, whole.requests + 1);
  std::printf("[ figures  ] export (%s): %zu requests (%zu through operator new), every one "
              "failed in turn; %zu call sites\n",
              GetParam().name, whole.requests, whole.operatorNew, whole.sites);
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportOutOfMemory,
                         ::testing::Values(TargetCase{"NoTarget", nullptr},
                                           TargetCase{"OldFile", "\"old\",\"rows\"\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The defaults call, on a fresh instance and on one whose inputs the user
// has edited (so that declaring releases texts as well).
struct DefaultsCase {
  const char* name;
  bool edited;
};

void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

class DefaultsOutOfMemory : public OutOfMemory,
                            public ::testing::WithParamInterface<DefaultsCase> {};

struct Declaration {
  std::vector<std::string> names;
  std::vector<std::string> values;  // stringValue of every input
  std::string studyName;
};

Declaration declarationOf(hostsim::Host& host) {
  Declaration d;
  for (std::int32_t i = 0; i < host.study().inputs.size; ++i) {
    d.names.push_back(textOf(host.input(i).name));
    d.values.push_back(host.input(i).stringValue());
  }
  d.studyName = textOf(host.study().studyName);
  return d;
}

struct DefaultsRun {
  FaultedCall call;
  Declaration before;
  Declaration after;
};

DefaultsRun defaultsFailingAt(std::size_t k, bool edited) {
  hostsim::Host host(countedModule());
  countOnlyTheModule(host);
  host.setSymbol(std::string("ESH7"));
  if (edited) {
    host.defaultsCall();
    host.setString(kSymbolInput, "NQM7");
    host.setString(kFileNameInput, "edited.csv");
    host.setString(kChartsWithGraphInput, "3,4");
    host.setString(12, "Edited title");
    host.clearRecords();
  }
  DefaultsRun run;
  run.before = declarationOf(host);
  run.call = callFailingAt(k, host, [&] { host.defaultsCall(); });
  run.after = declarationOf(host);
  return run;
}

// Each input holds what the complete call declares, what it held before, or
// (when its text could not be had) no text: "INVALID" or an empty name.
void expectValidDeclaration(const Declaration& after, const Declaration& before,
                            const Declaration& complete) {
  ASSERT_EQ(after.names.size(), complete.names.size());
  for (std::size_t i = 0; i < after.names.size(); ++i) {
    const std::string& name = after.names[i];
    EXPECT_TRUE(name == complete.names[i] || name == before.names[i] || name.empty())
        << "input " << i << " name " << name;
    const std::string& value = after.values[i];
    EXPECT_TRUE(value == complete.values[i] || value == before.values[i] || value == "INVALID")
        << "input " << i << " value " << value;
  }
  EXPECT_TRUE(after.studyName == complete.studyName || after.studyName == before.studyName ||
              after.studyName.empty());
}

TEST_P(DefaultsOutOfMemory, EveryRequestFailsCleanly) {
  const bool edited = GetParam().edited;
  const DefaultsRun complete = defaultsFailingAt(0, edited);
  const FaultedCall& whole = complete.call;
  ASSERT_FALSE(whole.escaped);
  ASSERT_EQ(whole.liveBlocks, whole.ownedByRecords);
  ASSERT_TRUE(whole.log.empty());
  ASSERT_EQ(complete.after.names[98], "Value No 29");
  ASSERT_EQ(complete.after.values[1], "ESH7-ExportQuenlor.csv");
  ASSERT_GT(whole.requests, 99u);

  std::size_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    const DefaultsRun run = defaultsFailingAt(k, edited);
    expectNothingEscapedOrLost(run.call);
    if (!run.call.failed) {
      EXPECT_EQ(run.call.requests, whole.requests);
      EXPECT_TRUE(run.call.log.empty());
      EXPECT_EQ(run.after.names, complete.after.names);
      EXPECT_EQ(run.after.values, complete.after.values);
      break;
    }
    EXPECT_EQ(flaggedLines(run.call.log), flaggedLines({{kStudyOutOfMemoryLine, 1}}));
    expectValidDeclaration(run.after, run.before, complete.after);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(k, whole.requests + 1);
  std::printf("[ figures  ] defaults call (%s): %zu heap requests, every one failed in turn; "
              "%zu call sites\n",
              GetParam().name, whole.requests, whole.sites);
}

// A host with fewer records than the study has inputs: the inputs share
// records, and each declaration replaces the one before on the same record.
TEST_F(OutOfMemory, DeclaringOverSharedRecordsLeavesNoTextBehind) {
  for (const std::int32_t records : {12, 1, 0}) {
    SCOPED_TRACE(std::to_string(records) + " records");
    hostsim::Host host(countedModule(), records);
    host.setSymbol(std::string("ESH7"));
    host.defaultsCall();
    host.defaultsCall();
    EXPECT_TRUE(host.log().empty());
    EXPECT_EQ(faults::liveBlocks(), blocksOwnedByRecords(host));
  }
}

INSTANTIATE_TEST_SUITE_P(Instances, DefaultsOutOfMemory,
                         ::testing::Values(DefaultsCase{"Fresh", false},
                                           DefaultsCase{"Edited", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eqtest
