// hostsim over the fault layer, with a bound on the largest heap request: an
// export that logs hundreds of thousands of lines is read as its log
// arrives, and what the outputs keep of it stays small.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "hostsim/command_line.h"
#include "hostsim/file_bytes.h"
#include "hostsim/level_sources.h"
#include "tests/platform/faults/faults.h"
#include "support/command_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;

using eqtest::CommandRun;
using Json = nlohmann::json;
using HostsimBoundsTest = eqtest::CommandTest;

// `count` single prints over the same 1000 ticks: about a thousand log lines each.
std::string overlappingSinglePrints(int count) {
  std::string rectangles;
  for (int i = 0; i < count; ++i) {
    rectangles += std::string(i == 0 ? "" : ",") + R"({"prices": [5000.00, 5250.00], "text": "SP )" +
                  std::to_string(i) + R"("})";
  }
  return R"({"chart": {"number": 1, "symbol": "ESM5", "tickSize": 0.25},
             "inputs": {"Charts with graph": "2"},
             "drawings": {"2": {"rectangles": [)" +
         rectangles + "]}}}";
}

TEST_F(HostsimBoundsTest, ALongLogIsReadAsItArrivesAndKeptWithinABound) {
  constexpr int kSinglePrints = 300;
  const fs::path json = workDir_ / "summary.json";
  const fs::path page = workDir_ / "report.html";
  faults::resetCounters();
  // A log kept whole needs far more than this in one block.
  faults::failRequestsAbove(std::size_t{4} << 20);
  CommandRun result{};
  {
    const faults::CountedScope counted;
    result = runScenarioText(overlappingSinglePrints(kSinglePrints),
                             {"--quiet", "--json", json.string(), "--report", page.string()});
  }
  const bool failed = faults::requestFailed();
  faults::resetCounters();
  ASSERT_EQ(result.status, hostsim::kExportRan) << result.err;
  EXPECT_FALSE(failed);
  // The outputs were checked and written through their temporary files, and none is left.
  for (const fs::directory_entry& entry : fs::directory_iterator(workDir_)) {
    EXPECT_NE(entry.path().filename().string().rfind("~eqh", 0), 0u) << entry.path();
  }
  const Json summary = Json::parse(hostsim::readFileBytes(json).value_or(""));
  EXPECT_EQ(summary["file"]["rows"], 1001);
  EXPECT_EQ(summary["errors"], Json::array());
  const std::string report = hostsim::readFileBytes(page).value_or("");
  EXPECT_NE(report.find("log lines not listed"), std::string::npos);
  EXPECT_NE(report.find(" more lines, not listed</li>"), std::string::npos);
  EXPECT_NE(report.find("from chart 2, rectangle &quot;SP 0&quot;; chart 2, rectangle &quot;SP 1&quot;"),
            std::string::npos);
}

// Each level lists its first sources and counts the rest, so that a price
// that a thousand drawings reach keeps a few lines of them.
TEST(LevelSourcesTest, ALevelListsItsFirstSourcesAndCountsTheRest) {
  constexpr int kRectangles = 300;
  hostsim::LevelSources sources;
  sources.read("processing graph for char number 2");
  for (int i = 0; i < kRectangles; ++i) {
    sources.read("found rect[5000.00,5250.00] color[255] text[SP " + std::to_string(i) + "]");
    sources.read("updateLevels level[5250.00] color[255] text[SP " + std::to_string(i) + " UP]");
  }
  std::string expected;
  for (std::size_t i = 0; i < hostsim::LevelSources::kListedPerLevel; ++i) {
    expected += "chart 2, rectangle \"SP " + std::to_string(i) + "\"; ";
  }
  expected += "and " + std::to_string(kRectangles - hostsim::LevelSources::kListedPerLevel) + " more";
  EXPECT_EQ(sources.of("5250.00"), expected);
  EXPECT_EQ(sources.of("5000.00"), "");
}

}  // namespace
