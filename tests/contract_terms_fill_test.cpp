// Single prints on the tick grids of real contracts, through the host's own
// price texts: every fill row must be a price that exists on that market.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/study_fixture.h"

namespace eqtest {
namespace {

constexpr std::int32_t kChart = 2;
constexpr std::int32_t kRectColor = 0x3366cc;

// Prices in units of the instrument's last decimal, so the expected texts
// come from integers, not from the floating point under test.
struct ContractTerms {
  const char* name;
  std::int32_t decimals;
  std::int64_t tick;
  std::int64_t firstEdge;  // as drawn, either edge first
  std::int64_t secondEdge;
};

void PrintTo(const ContractTerms& c, std::ostream* os) { *os << c.name; }

std::int64_t powerOfTen(std::int32_t decimals) {
  std::int64_t power = 1;
  for (std::int32_t i = 0; i < decimals; ++i) power *= 10;
  return power;
}

std::string unitsText(std::int64_t units, std::int32_t decimals) {
  if (decimals == 0) return std::to_string(units);
  const std::int64_t scale = powerOfTen(decimals);
  std::string fraction = std::to_string(units % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return std::to_string(units / scale) + "." + fraction;
}

float unitsPrice(std::int64_t units, std::int32_t decimals) {
  return static_cast<float>(static_cast<double>(units) / static_cast<double>(powerOfTen(decimals)));
}

// High edge, low edge, then low + k ticks for every k that stays below high.
std::vector<ExportedRow> expectedRows(const ContractTerms& c) {
  const std::int64_t low = std::min(c.firstEdge, c.secondEdge);
  const std::int64_t high = std::max(c.firstEdge, c.secondEdge);
  std::vector<ExportedRow> rows{{unitsText(high, c.decimals), "SP UP", kRectColor},
                             {unitsText(low, c.decimals), "SP DOWN", kRectColor}};
  for (std::int64_t level = low + c.tick; level < high; level += c.tick) {
    rows.push_back(ExportedRow{unitsText(level, c.decimals), "*", kRectColor});
  }
  return rows;
}

class ContractTermsFill : public StudyTest, public ::testing::WithParamInterface<ContractTerms> {
 protected:
  ContractTermsFill() { host_.setString(kChartsWithGraphInput, "2"); }
};

TEST_P(ContractTermsFill, FillRowsAreTheTicksAboveTheLowEdge) {
  const ContractTerms& c = GetParam();
  host_.setTickSize(unitsPrice(c.tick, c.decimals));
  host_.setValueFormat(c.decimals);
  host_.addDrawing(kChart, kRectangleDrawing,
                   hostsim::Drawing{unitsPrice(c.firstEdge, c.decimals),
                                    unitsPrice(c.secondEdge, c.decimals), kRectColor, "SP"});
  runExport();

  const std::vector<ExportedRow> rows = exportedLevels();
  const std::vector<ExportedRow> expected = expectedRows(c);
  EXPECT_EQ(rows.size(), expected.size());
  const auto [got, wanted] =
      std::mismatch(rows.begin(), rows.end(), expected.begin(), expected.end());
  if (got != rows.end() && wanted != expected.end()) {
    ADD_FAILURE() << "row " << got - rows.begin() << " is " << ::testing::PrintToString(*got)
                  << " instead of " << ::testing::PrintToString(*wanted);
  }
}

// Near today's prices; N ticks high unless drawn off the grid.
INSTANTIATE_TEST_SUITE_P(
    , ContractTermsFill,
    ::testing::Values(
        ContractTerms{"EuroFuture", 5, 5, 113500, 114000},            // 100 ticks
        ContractTerms{"EuroFutureThousandTicks", 5, 5, 110000, 115000},
        ContractTerms{"YenFuture", 7, 5, 67000, 68000},               // 200 ticks
        ContractTerms{"PoundFuture", 4, 1, 12700, 12800},             // 100 ticks
        ContractTerms{"ThirtyYearBond", 5, 3125, 11815625, 11915625},  // 1/32, 32 ticks
        ContractTerms{"TenYearNote", 6, 15625, 110046875, 112046875},  // 1/64, 128 ticks
        ContractTerms{"EquityIndexFuture", 2, 25, 500000, 502500},    // 100 ticks
        ContractTerms{"CrudeOil", 2, 1, 7500, 7600},                  // 100 ticks
        ContractTerms{"Gold", 1, 1, 24000, 24100},                    // 100 ticks
        ContractTerms{"BitcoinFuture", 0, 5, 60000, 61000},           // 200 ticks
        ContractTerms{"CryptoPair", 2, 1, 6000000, 6001000},          // 1000 ticks
        // Drawn by hand between ticks: the fills follow the low edge.
        ContractTerms{"EuroFutureOffTheGrid", 5, 5, 113502, 113523},
        ContractTerms{"EuroFutureDrawnDownwards", 5, 5, 114000, 113500}),
    [](const ::testing::TestParamInfo<ContractTerms>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace eqtest
