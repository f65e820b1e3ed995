// Host data that would make an export run for minutes: a single-print fill
// stops after 10000 levels and says so.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "reliability_host.h"
#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

// Compared with the whole log line, so it must match the module's wording exactly.
constexpr char kStopLine[] = "Single print fill stopped after 10000 levels";

struct FillLimitCase {
  const char* name;
  float low;
  float high;
  float tick;
  std::size_t fillCalls;
  // Data rows only; the test adds 1 for the header.
  std::size_t rows;
  bool stopped;
};

void PrintTo(const FillLimitCase& c, std::ostream* os) { *os << c.name; }

class FillLimit : public ::testing::TestWithParam<FillLimitCase> {
 protected:
  FillLimit() : host_(countedModule()) {
    host_.setSymbol(std::string("ESH7"));
    host_.defaultsCall();
    host_.setString(kFileNameInput, "out.csv");
    host_.setString(kChartsWithGraphInput, "1");
    host_.barCall(0);
  }

  // Declared before host_, so the host is destroyed while the scratch folder is still current.
  ScratchFolder folder_;
  hostsim::Host host_;
};

TEST_P(FillLimit, StopsAfterTheLimitOnlyWhenTicksRemain) {
  const FillLimitCase& c = GetParam();
  host_.setTickSize(c.tick);
  host_.addDrawing(1, kRectangleDrawing, hostsim::Drawing{c.low, c.high, 0x00ff00, "SP"});
  host_.clearRecords();
  host_.pickMenuEntry();

  std::size_t fillCalls = 0;
  std::vector<std::string> errors;
  for (const hostsim::LogLine& line : host_.log()) {
    // A fill call is a line that starts with "updateLevels" and carries the note "*"; rfind with
    // position 0 tests the prefix alone.
    if (line.text.rfind("updateLevels", 0) == 0 && line.text.find("text[*]") != std::string::npos) {
      ++fillCalls;
    }
    if (line.flag != 0) errors.push_back(line.text);
  }
  EXPECT_EQ(fillCalls, c.fillCalls);
  EXPECT_EQ(errors, c.stopped ? std::vector<std::string>{kStopLine} : std::vector<std::string>{});
  // Reaching the limit adds one error line but doesn't abort: the export still ends normally.
  EXPECT_EQ(host_.log().back().text, "export:out");
  const std::string file = readFile("out.csv");
  std::size_t rows = 0;
  for (std::size_t at = file.find("\r\n"); at != std::string::npos;
       at = file.find("\r\n", at + 2)) {
    // Each "\r\n" ends one line, and the search resumes 2 characters on, past the pair just found.
    ++rows;
  }
  EXPECT_EQ(rows, 1 + c.rows);
}

// In the last case 2500.25 / 0.25 is 10001 steps, which leaves exactly 10000 prices between the
// edges: 10000 fills plus 2 edges make 10002 rows, with no tick left over to report. The second
// case spans about 100 million ticks, so it stops with the same row count.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FillLimit,
    ::testing::Values(
        // Every fill price reads 0.00, the low edge's level: two rows.
        FillLimitCase{"TickFarBelowThePrices", 0.0f, 1.0f, 1e-30f, 10000, 2, true},
        FillLimitCase{"RectangleOfAbsurdHeight", 0.0f, 1e6f, 0.01f, 10000, 10002, true},
        FillLimitCase{"ExactlyTheLimit", 0.0f, 2500.25f, 0.25f, 10000, 10002, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eqtest
