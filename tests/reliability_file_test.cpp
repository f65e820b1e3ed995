// The notes file under faults: it cannot be created, a write fails or falls
// short, the close, the replacement or the clean-up fails. A failed export
// never passes for a complete one, and leaves the previous file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/faults/faults.h"
#if defined(_WIN32)
#include "tests/platform/held_file.h"
#endif
#include "reliability_host.h"
#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

namespace faults = platform::faults;

class FileFaults : public ::testing::Test {
 protected:
  FileFaults() : host_(countedModule()) {
    countOnlyTheModule(host_);
    host_.setSymbol(std::string("ESH7"));
    host_.defaultsCall();
    host_.setString(kChartsWithGraphInput, "1");
    host_.setChartNumber(1);
    host_.addDrawing(1, kLineDrawing, hostsim::Drawing{100.0f, 0, 0x0000ff, "First"});
    host_.addDrawing(1, kLineDrawing, hostsim::Drawing{101.0f, 0, 0x00ff00, "Second"});
    host_.addDrawing(1, kLineDrawing, hostsim::Drawing{102.0f, 0, 0xff0000, "Third"});
    host_.barCall(0);
  }

  // Picks the menu entry with the faults that `arm` sets; the counters and the
  // log cover only the pick.
  template <typename Arm>
  void pickWithFaults(Arm arm) {
    host_.clearRecords();
    faults::resetCounters();
    arm();
    host_.pickMenuEntry();
  }

  // Picks the menu entry with the named file and no fault.
  void exportTo(const std::string& name) {
    host_.setString(kFileNameInput, name.c_str());
    pickWithFaults([] {});
  }

  void expectNothingOpenOrEscaped() {
    EXPECT_EQ(faults::openFiles(), 0u);
    EXPECT_FALSE(takeEscapedException());
  }

  // A complete export to out.csv, its log kept; then out.csv holds other bytes,
  // those of an earlier good export, which a failed one must leave alone.
  void exportOnceThenKeepPreviousFile() {
    exportTo("out.csv");
    complete_ = host_.log();
    ASSERT_EQ(flaggedLines({complete_.back()}), flaggedLines({{"export:out", 0}}));
    ASSERT_EQ(faults::writeCalls(), 4u);
    std::ofstream("out.csv", std::ios::binary) << kPreviousFile;
  }

  void expectPreviousFileAndNoTemporary() {
    EXPECT_EQ(readFile("out.csv"), kPreviousFile);
    EXPECT_EQ(filesIn("."), std::set<std::string>{"out.csv"});
  }

  // The lines of the complete export before "export:out".
  std::vector<hostsim::LogLine> completeWithoutEnd() const {
    return {complete_.begin(), complete_.end() - 1};
  }

  static constexpr const char* kPreviousFile = "the previous export's rows\r\n";
  static constexpr const char* kTemporaryFile = "~eq0.tmp";

  std::vector<hostsim::LogLine> complete_;

  ScratchFolder folder_;
  hostsim::Host host_;
};

// Names under which no file can be made. Each export logs its start and the
// error, and nothing else: no write, no level source consulted.
struct CreateCase {
  const char* name;
  std::string fileName;
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class FileCannotBeCreated : public FileFaults, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(FileCannotBeCreated, LogsTheErrorAndWritesNothing) {
  std::filesystem::create_directory("folder");
  const std::string& name = GetParam().fileName;
  exportTo(name);
  EXPECT_EQ(flaggedLines(host_.log()),
            flaggedLines({{"export:in", 0}, {"Error creating output data file : " + name, 1}}));
  EXPECT_EQ(faults::writeCalls(), 0u);
  EXPECT_TRUE(host_.subgraphFetches().empty());
  EXPECT_TRUE(host_.drawingLookups().empty());
  expectNothingOpenOrEscaped();
}

std::vector<CreateCase> createCases() {
  std::vector<CreateCase> cases = {
      {"MissingFolder", "missing/out.csv"},
      {"EmptyName", ""},
      {"NameOfAFolder", "folder"},
      {"NameTooLong", std::string(300, 'n') + ".csv"},
  };
#if defined(_WIN32)
  cases.push_back({"CharacterTheFileSystemRejects", "out?.csv"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, FileCannotBeCreated, ::testing::ValuesIn(createCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(_WIN32)
// Another program holds the file open without sharing: the export must leave
// it as it is, and the next pick, once the file is free, succeeds.
TEST_F(FileFaults, FileHeldOpenElsewhereIsLeftAlone) {
  {
    std::ofstream("held.csv", std::ios::binary) << "the holder's data";
  }
  const platform::FileHandle held = platform::holdFile("held.csv");
  ASSERT_NE(held, platform::kInvalidFile);
  exportTo("held.csv");
  platform::closeHeldFile(held);

  EXPECT_EQ(flaggedLines(host_.log()),
            flaggedLines({{"export:in", 0}, {"Error creating output data file : held.csv", 1}}));
  EXPECT_EQ(readFile("held.csv"), "the holder's data");
  expectNothingOpenOrEscaped();

  exportTo("held.csv");
  EXPECT_EQ(flaggedLines({host_.log().back()}), flaggedLines({{"export:out", 0}}));
  EXPECT_EQ(readFile("held.csv").substr(0, 9), "\"Symbol\",");
}

// Another program holds a file under the temporary name: the export takes
// the next name and leaves the held one alone.
TEST_F(FileFaults, HeldLeftoverIsPassedByForTheNextName) {
  exportOnceThenKeepPreviousFile();
  {
    std::ofstream(kTemporaryFile, std::ios::binary) << "the holder's data";
  }
  const platform::FileHandle held = platform::holdFile(kTemporaryFile);
  ASSERT_NE(held, platform::kInvalidFile);
  exportTo("out.csv");
  platform::closeHeldFile(held);

  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete_));
  EXPECT_EQ(readFile("out.csv").substr(0, 9), "\"Symbol\",");
  EXPECT_EQ(readFile(kTemporaryFile), "the holder's data");
  EXPECT_EQ(filesIn("."), (std::set<std::string>{"out.csv", kTemporaryFile}));
  expectNothingOpenOrEscaped();
}
#endif

// What lies under the ten temporary names ~eq0.tmp to ~eq9.tmp: leftovers,
// of which the export removes the first and makes its own there, and names it
// cannot take (held open elsewhere on Windows; folders, which unlink refuses,
// on Linux), which it passes for the next. Only ten held names end it.
struct TemporaryNamesCase {
  const char* name;
  int leftovers;  // plain files at the first names
  int held;       // names held, from the first
  bool done;
};

void PrintTo(const TemporaryNamesCase& c, std::ostream* os) { *os << c.name; }

std::string temporaryName(int n) { return "~eq" + std::to_string(n) + ".tmp"; }

class TemporaryNames : public FileFaults, public ::testing::WithParamInterface<TemporaryNamesCase> {
 protected:
  void hold(const std::string& name) {
#if defined(_WIN32)
    std::ofstream(name, std::ios::binary) << "held";
    held_.push_back(platform::holdFile(name.c_str()));
    ASSERT_NE(held_.back(), platform::kInvalidFile);
#else
    std::filesystem::create_directory(name);
#endif
  }

#if defined(_WIN32)
  ~TemporaryNames() override {
    for (platform::FileHandle file : held_) platform::closeHeldFile(file);
  }

 private:
  std::vector<platform::FileHandle> held_;
#endif
};

TEST_P(TemporaryNames, LeftoversAreRemovedAndHeldNamesPassedUpToTheTenth) {
  const TemporaryNamesCase& c = GetParam();
  exportOnceThenKeepPreviousFile();
  std::set<std::string> expected{"out.csv"};
  for (int n = 0; n < c.held; ++n) {
    hold(temporaryName(n));
    expected.insert(temporaryName(n));
  }
  for (int n = 0; n < c.leftovers; ++n) {
    std::ofstream(temporaryName(n), std::ios::binary) << "left by a killed export";
    if (n > 0) expected.insert(temporaryName(n));
  }
  exportTo("out.csv");

  if (c.done) {
    EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete_));
    EXPECT_EQ(readFile("out.csv").substr(0, 9), "\"Symbol\",");
  } else {
    EXPECT_EQ(flaggedLines(host_.log()),
              flaggedLines({{"export:in", 0},
                            {"Error creating output data file : out.csv", 1},
                            {"Temporary names ~eq0.tmp to ~eq9.tmp in the file's folder are all "
                             "taken by files that cannot be removed",
                             1}}));
    EXPECT_EQ(readFile("out.csv"), kPreviousFile);
  }
  EXPECT_EQ(filesIn("."), expected);
  expectNothingOpenOrEscaped();
}

INSTANTIATE_TEST_SUITE_P(
    , TemporaryNames,
    ::testing::Values(TemporaryNamesCase{"TenLeftovers", 10, 0, true},
                      TemporaryNamesCase{"NineHeld", 0, 9, true},
                      TemporaryNamesCase{"TenHeld", 0, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Write n of the export (1: the header, 2 to 4: the rows) fails or writes
// only part of its bytes.
struct WriteCase {
  const char* name;
  std::size_t write;
  faults::WriteFault fault;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public FileFaults, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FailedWrite, StopsReportsItAndLeavesThePreviousFile) {
  exportOnceThenKeepPreviousFile();

  pickWithFaults([this] { faults::failWrite(GetParam().write, GetParam().fault); });

  EXPECT_EQ(faults::writeCalls(), GetParam().write) << "writing went on after the failure";
  const std::vector<hostsim::LogLine>& log = host_.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(flaggedLines({log.back()}),
            flaggedLines({{"Error writing output data file : out.csv", 1}}));
  // Up to the failure, the lines of the complete export.
  ASSERT_LE(log.size(), complete_.size());
  const std::vector<hostsim::LogLine> before(log.begin(), log.end() - 1);
  EXPECT_EQ(flaggedLines(before),
            flaggedLines({complete_.begin(), complete_.begin() + before.size()}));
  expectPreviousFileAndNoTemporary();
  expectNothingOpenOrEscaped();

  // Nothing of the failure stays: the next pick writes the whole file.
  exportTo("out.csv");
  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete_));
  EXPECT_EQ(faults::writeCalls(), 4u);
  EXPECT_EQ(readFile("out.csv").substr(0, 9), "\"Symbol\",");
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FailedWrite,
    ::testing::Values(WriteCase{"HeaderFails", 1, faults::WriteFault::kFails},
                      WriteCase{"HeaderShort", 1, faults::WriteFault::kWritesShort},
                      WriteCase{"FirstRowFails", 2, faults::WriteFault::kFails},
                      WriteCase{"MiddleRowShort", 3, faults::WriteFault::kWritesShort},
                      WriteCase{"LastRowFails", 4, faults::WriteFault::kFails},
                      WriteCase{"LastRowShort", 4, faults::WriteFault::kWritesShort}),
    [](const auto& info) { return std::string(info.param.name); });

// One step of making the file fails. Before the temporary file exists (the
// check of the target, the creation) the export ends with today's error line
// alone; once the rows are written (the flush, the close, the replacement) it ends with
// its own error line and no "export:out".
struct StepCase {
  const char* name;
  faults::FileStep step;
  bool rowsWritten;
  hostsim::LogLine lastLine;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class FailedStep : public FileFaults, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailedStep, ReportsItAndLeavesThePreviousFile) {
  exportOnceThenKeepPreviousFile();

  pickWithFaults([this] { faults::failStep(GetParam().step); });

  std::vector<hostsim::LogLine> expected =
      GetParam().rowsWritten ? completeWithoutEnd() : std::vector<hostsim::LogLine>{{"export:in", 0}};
  expected.push_back(GetParam().lastLine);
  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(expected));
  EXPECT_EQ(faults::writeCalls(), GetParam().rowsWritten ? 4u : 0u);
  expectPreviousFileAndNoTemporary();
  expectNothingOpenOrEscaped();

  exportTo("out.csv");
  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete_));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStep,
    ::testing::Values(
        StepCase{"TargetCannotBeReplaced", faults::FileStep::kProbe, false,
                 {"Error creating output data file : out.csv", 1}},
        StepCase{"TemporaryFileCannotBeMade", faults::FileStep::kCreate, false,
                 {"Error creating output data file : out.csv", 1}},
        StepCase{"LongNameCannotBeRead", faults::FileStep::kLongName, false,
                 {"Error creating output data file : out.csv", 1}},
        StepCase{"FlushFails", faults::FileStep::kFlush, true,
                 {"Error writing output data file : out.csv", 1}},
        StepCase{"CloseFails", faults::FileStep::kClose, true,
                 {"Error writing output data file : out.csv", 1}},
        StepCase{"ReplacementFails", faults::FileStep::kReplace, true,
                 {"Error replacing output data file : out.csv (system error 5)", 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The temporary file of a failed export cannot be removed: it stays beside the
// untouched target, and the next export removes it, makes its own and leaves none.
TEST_F(FileFaults, TemporaryFileThatCannotBeRemovedIsRemovedByTheNextExport) {
  exportOnceThenKeepPreviousFile();

  pickWithFaults([] {
    faults::failWrite(2, faults::WriteFault::kWritesShort);
    faults::failStep(faults::FileStep::kRemove);
  });

  EXPECT_EQ(flaggedLines({host_.log().back()}),
            flaggedLines({{"Error writing output data file : out.csv", 1}}));
  EXPECT_EQ(readFile("out.csv"), kPreviousFile);
  EXPECT_TRUE(std::filesystem::exists(kTemporaryFile));
  expectNothingOpenOrEscaped();

  exportTo("out.csv");
  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete_));
  EXPECT_EQ(readFile("out.csv").substr(0, 9), "\"Symbol\",");
  EXPECT_FALSE(std::filesystem::exists(kTemporaryFile));
}

// A hard link at the temporary name to a file outside, and the move fails:
// the clean-up removes the export's own file, and the outside file stays as
// it was.
TEST_F(FileFaults, LinkAtTheTemporaryNameSurvivesAFailedReplacement) {
  exportOnceThenKeepPreviousFile();
  const std::filesystem::path victim = folder_.path().string() + "-victim.txt";
  std::ofstream(victim, std::ios::binary) << "outside the data folder";
  std::filesystem::create_hard_link(victim, kTemporaryFile);

  pickWithFaults([] { faults::failStep(faults::FileStep::kReplace); });
  EXPECT_EQ(flaggedLines({host_.log().back()}),
            flaggedLines({{"Error replacing output data file : out.csv (system error 5)", 1}}));
  expectPreviousFileAndNoTemporary();
  EXPECT_EQ(readFile(victim), "outside the data folder");
  std::filesystem::remove(victim);
  expectNothingOpenOrEscaped();
}

}  // namespace
}  // namespace eqtest
