// The notes file under faults: it cannot be created, or a write fails or
// falls short. A failed export never passes for a complete one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/faults/faults.h"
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

  // Picks the menu entry with the named file; the counters cover only the pick.
  void exportTo(const std::string& name) {
    host_.setString(kFileNameInput, name.c_str());
    host_.clearRecords();
    faults::resetCounters();
    host_.pickMenuEntry();
  }

  void expectNothingOpenOrEscaped() {
    EXPECT_EQ(faults::openFiles(), 0u);
    EXPECT_FALSE(takeEscapedException());
  }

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
  const platform::FileHandle held = faults::holdFile("held.csv");
  ASSERT_NE(held, platform::kInvalidFile);
  exportTo("held.csv");
  faults::closeHeldFile(held);

  EXPECT_EQ(flaggedLines(host_.log()),
            flaggedLines({{"export:in", 0}, {"Error creating output data file : held.csv", 1}}));
  EXPECT_EQ(readFile("held.csv"), "the holder's data");
  expectNothingOpenOrEscaped();

  exportTo("held.csv");
  EXPECT_EQ(flaggedLines({host_.log().back()}), flaggedLines({{"export:out", 0}}));
  EXPECT_EQ(readFile("held.csv").substr(0, 9), "\"Symbol\",");
}
#endif

// Write n of the export (1: the header, 2 to 4: the rows) fails or writes
// only part of its bytes.
struct WriteCase {
  const char* name;
  std::size_t write;
  faults::WriteFault fault;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public FileFaults, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FailedWrite, StopsClosesRemovesTheFileAndReportsIt) {
  exportTo("out.csv");
  const std::vector<hostsim::LogLine> complete = host_.log();
  ASSERT_EQ(flaggedLines({complete.back()}), flaggedLines({{"export:out", 0}}));
  ASSERT_EQ(faults::writeCalls(), 4u);

  host_.clearRecords();
  faults::resetCounters();
  faults::failWrite(GetParam().write, GetParam().fault);
  host_.pickMenuEntry();

  EXPECT_EQ(faults::writeCalls(), GetParam().write) << "writing went on after the failure";
  const std::vector<hostsim::LogLine>& log = host_.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(flaggedLines({log.back()}),
            flaggedLines({{"Error writing output data file : out.csv", 1}}));
  // Up to the failure, the lines of the complete export.
  ASSERT_LE(log.size(), complete.size());
  const std::vector<hostsim::LogLine> before(log.begin(), log.end() - 1);
  EXPECT_EQ(flaggedLines(before),
            flaggedLines({complete.begin(), complete.begin() + before.size()}));
  EXPECT_FALSE(std::filesystem::exists("out.csv"));
  expectNothingOpenOrEscaped();

  // Nothing of the failure stays: the next pick writes the whole file.
  exportTo("out.csv");
  EXPECT_EQ(flaggedLines(host_.log()), flaggedLines(complete));
  EXPECT_EQ(faults::writeCalls(), 4u);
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

}  // namespace
}  // namespace eqtest
