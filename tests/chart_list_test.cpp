/*
 * Feeds comma-separated texts to parseChartList and compares the numbers it returns, in order,
 * with those expected. A piece gives its leading integer, or 0 if it has none, while an empty
 * piece gives nothing. Numbers beyond 32 bits end at the nearer limit, kMax or kMin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "module/chart_list.h"
#include "support/printable_text.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ChartListCase {
  const char* text;
  std::vector<std::int32_t> charts;
};

// gtest prints a failing parameter through this operator; printableText stands in between because
// one case holds tabs and line breaks.
std::ostream& operator<<(std::ostream& out, const ChartListCase& c) {
  return out << '"' << eqtest::printableText(c.text) << '"';
}

class ChartListTest : public ::testing::TestWithParam<ChartListCase> {};

TEST_P(ChartListTest, ParsesLikeAtoiBetweenCommas) {
  const ChartList charts = parseChartList(GetParam().text);
  // Order and repeats count: "3,5,3" must give three entries.
  EXPECT_EQ(std::vector<std::int32_t>(charts.begin(), charts.end()), GetParam().charts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChartListTest,
    ::testing::Values(
        ChartListCase{"2,5", {2, 5}},
        ChartListCase{",2,,5,", {2, 5}},
        ChartListCase{" 7x", {7}},
        ChartListCase{"2;5", {2}},
        ChartListCase{"3,5,3", {3, 5, 3}},
        ChartListCase{"INVALID", {0}},
        ChartListCase{"", {}},
        ChartListCase{",,,", {}},
        // A piece of blanks is not empty: it reads 0.
        ChartListCase{" , 4", {0, 4}},
        ChartListCase{"+4,-3,-0", {4, -3, 0}},
        ChartListCase{"\t\n\v\f\r 12", {12}},
        ChartListCase{"- 5,+-5,5 6,0x10,007", {0, 0, 5, 0, 7}},
        ChartListCase{"00000000000000000000000000012", {12}},
        ChartListCase{"2147483647,-2147483648", {kMax, kMin}},
        ChartListCase{"2147483648,-2147483649", {kMax, kMin}},
        ChartListCase{"99999999999,-99999999999", {kMax, kMin}},
        ChartListCase{"123456789012345678901234567890x,3", {kMax, 3}}));

}  // namespace
