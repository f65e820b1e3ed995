#include "text/line_format.h"
#include "text/int_text_cache.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__clang__)
#define RUNTIME_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define RUNTIME_FORMAT __attribute__((format(gnu_printf, 1, 2)))
#endif

// The runtime's own formatting with the host's count of 500: the Windows
// runtime's _vsnprintf, or vsnprintf.
std::string byRuntime(const char* format, ...) RUNTIME_FORMAT;
std::string byRuntime(const char* format, ...) {
  char line[kLineLimit + 1];
  std::va_list args;
  va_start(args, format);
#if defined(_WIN32)
  line[kLineLimit] = '\0';
  _vsnprintf(line, kLineLimit, format, args);
#else
  std::vsnprintf(line, kLineLimit + 1, format, args);
#endif
  va_end(args);
  return line;
}

// Patterns split at compile time, as the module's sources declare theirs.
constexpr char kLineText[] = "line drawn : %0.f color : %i text : %s";
constexpr char kRayText[] = "line ray drawn : %0.f color : %i text : %s";
constexpr char kRectText[] = "found rect[%0.2f,%0.2f] color[%i] text[%s]";
constexpr char kLevelText[] = "updateLevels level[%s] color[%i] text[%s]";
constexpr char kRowText[] = "writeLine level[%s] color[%i] text[%s]";
constexpr char kSlotText[] =
    "processing level number %i, chart %i, study %i,subgraph %i,arraysize %i";
constexpr char kFileNameText[] = "%s-ExportQuenlor.csv";
constexpr char kReplacedText[] = "Error replacing output data file : %s (system error %u)";
constexpr char kHalvesText[] = "%0.f %0.f %0.2f";
constexpr LinePattern kLinePattern = linePattern(kLineText);
constexpr LinePattern kRayPattern = linePattern(kRayText);
constexpr LinePattern kRectPattern = linePattern(kRectText);
constexpr LinePattern kLevelPattern = linePattern(kLevelText);
constexpr LinePattern kRowPattern = linePattern(kRowText);
constexpr LinePattern kSlotPattern = linePattern(kSlotText);
constexpr LinePattern kFileNamePattern = linePattern(kFileNameText);
constexpr LinePattern kReplacedPattern = linePattern(kReplacedText);
constexpr LinePattern kHalvesPattern = linePattern(kHalvesText);

template <const LinePattern& P, typename... Args>
std::string byPattern(const Args&... args) {
  char line[kLineLimit + 1];
  std::memset(line, 'X', sizeof line);
  const std::size_t length = formatPattern<P>(line, args...);
  EXPECT_EQ(length, std::strlen(line));
  return line;
}

// The module's patterns with doubles, each value in both, by either formatter.
void expectDoublesAsRuntime(double value) {
  SCOPED_TRACE(testing::Message() << "value " << std::hexfloat << value);
  const std::string line = byRuntime(kLineText, value, -7, "L");
  ASSERT_EQ(byPattern<kLinePattern>(value, std::int32_t{-7}, std::string_view("L")), line);
  const std::string rect = byRuntime(kRectText, value, -value, 3, "SP");
  ASSERT_EQ(byPattern<kRectPattern>(value, -value, std::int32_t{3}, std::string_view("SP")), rect);
}

double nextUp(double value) { return std::nextafter(value, HUGE_VAL); }
double nextDown(double value) { return std::nextafter(value, -HUGE_VAL); }

TEST(LineFormatTest, DoublesOfTheTableAsTheRuntimeGivesThem) {
  const double two49 = 562949953421312.0;
  const double values[] = {
      0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 100.5, 0.125, 0.375, 1.005, 2.675, 1.125, 0.015,
      0.004, -0.004, 0.0049999, 0.005, -0.3, -0.7, 0.00390625, nextDown(0.00390625), 99.995,
      99.994999, 1e-300, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, FLT_MIN, FLT_MAX, -FLT_MAX, DBL_MAX,
      two49, nextDown(two49), -nextDown(two49), two49 + 0.5, 4503599627370496.5, 1e15 + 0.5,
      nextUp(0.5), nextDown(0.5), nextUp(2.5), nextDown(2.5), nextUp(0.125), 5265.125,
      static_cast<double>(static_cast<float>(5265.13)), static_cast<double>(1000.25f),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 123456789.987654321, -16777216.5};
  for (double value : values) expectDoublesAsRuntime(value);
}

// Where the module's own rounding changes width: the whole part at 2^31 and
// 2^32 (with the carries of %0.f and %0.2f across them), wholes past 2^32
// whose last eight digits start with zeros, and fractions with bits below
// 2^-31 next to a half cent or a half unit.
TEST(LineFormatTest, DoublesAtTheEdgesOfEachWidthAsTheRuntimeGivesThem) {
  const double two31 = 2147483648.0;
  const double two32 = 4294967296.0;
  const double twoMinus40 = std::ldexp(1.0, -40);
  const double values[] = {
      two31, nextDown(two31), nextUp(two31), two31 - 0.5, two31 - 1.5, two31 - 0.005,
      nextDown(two31 - 0.5), two31 + 0.5, two32, nextDown(two32), two32 - 0.5, two32 + 0.5,
      1e12 + 5, 1e12 + 0.125, 1e12 + 0.995, 4e14 + 0.375, 99999999.995, 100000000.5,
      0.125 + twoMinus40, 0.125 - twoMinus40, 0.625 + std::ldexp(1.0, -59), 0.5 + twoMinus40,
      0.5 - twoMinus40, 1.0 / 3, 2.0 / 3, 0.995, nextUp(0.995), 3.005, 1000.125 + twoMinus40,
      std::ldexp(1.0, -9), 0.00390625 + std::ldexp(1.0, -60), 0.0050000000000000001};
  for (double value : values) expectDoublesAsRuntime(value);
}

// The writer itself, on doubles that are not halves: hundredths whose binary
// value lies a hair above or below the decimal one, either sign, both widths.
TEST(LineFormatTest, FixedWriterGivesDecimalsAsTheRuntime) {
  const double values[] = {0.01, 0.02, 0.07, 0.1, 0.29, 0.57, 0.99, 1.01, 2.3,
                           99.99, 1234.56, -0.01, -0.29, 1e-5, 0.3333, 7.0};
  for (double value : values) {
    for (const int decimals : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "value " << value << ", decimals " << decimals);
      char line[kLineLimit + 1];
      LineWriter writer(line);
      writer.putFixed(value, decimals, true);
      writer.end(line);
      EXPECT_EQ(line, decimals == 0 ? byRuntime("%0.f", value) : byRuntime("%0.2f", value));
    }
  }
}

TEST(LineFormatTest, SeededDoublesAsTheRuntimeGivesThem) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    switch (i % 5) {
      case 0:  // any bits: NaNs, infinities, huge and tiny values
        std::memcpy(&value, &bits, sizeof value);
        break;
      case 1:  // prices on ticks, with their halves
        value = static_cast<double>(static_cast<std::int64_t>(bits % 4000001) - 2000000) / 8;
        break;
      case 2:  // prices as 32-bit floats
        value = static_cast<double>(static_cast<float>(static_cast<double>(bits % 100000000) / 1000));
        break;
      case 3:  // next to a half cent or a half unit
        value = (static_cast<double>(bits % 200001) - 100000) / 200 + 0.0025;
        value = (bits >> 60) % 2 == 0 ? nextUp(value) : nextDown(value);
        break;
      default:  // spread over many magnitudes
        value = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 120) - 110);
        break;
    }
    expectDoublesAsRuntime(value);
  }
}

TEST(LineFormatTest, TextsAndIntegersAsTheRuntimeGivesThem) {
  const std::int32_t numbers[] = {0, 1, -1, 9, 10, 99, -100, 2147483647,
                                  std::numeric_limits<std::int32_t>::min()};
  const std::string texts[] = {"", "INVALID", "100.00", "a\"b,c\r\n", "%s %i %%",
                               std::string(499, 'a'), std::string(500, 'b'), std::string(501, 'c'),
                               std::string(900, 'd')};
  for (std::int32_t n : numbers) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << n << ", text of " << text.size());
      const char* t = text.c_str();
      EXPECT_EQ(byPattern<kLevelPattern>(std::string_view(text), n, std::string_view(text)),
                byRuntime(kLevelText, t, n, t));
      EXPECT_EQ(byPattern<kLinePattern>(1000.25, n, std::string_view(text)),
                byRuntime(kLineText, 1000.25, n, t));
      EXPECT_EQ(byPattern<kSlotPattern>(n, std::int32_t{-1}, n, std::int32_t{59}, n),
                byRuntime(kSlotText, n, -1, n, 59, n));
      EXPECT_EQ(byPattern<kFileNamePattern>(std::string_view(text)), byRuntime(kFileNameText, t));
      EXPECT_EQ(byPattern<kRayPattern>(1000.25, n, std::string_view(text)),
                byRuntime(kRayText, 1000.25, n, t));
      const auto u = static_cast<std::uint32_t>(n);
      EXPECT_EQ(byPattern<kReplacedPattern>(std::string_view(text), u),
                byRuntime(kReplacedText, t, u));
    }
  }
}

// Every count of digits, and the values beside each power of ten, with both signs.
TEST(LineFormatTest, IntegersOfEveryLengthAsTheRuntimeGivesThem) {
  std::mt19937 random(14);
  std::vector<std::int64_t> values{0, 2147483647, -2147483647 - 1LL};
  for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
    for (std::int64_t near : {power - 1, power, power + 1}) {
      values.push_back(near);
      values.push_back(-near);
    }
  }
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<std::int32_t>(random()) >> (i % 31));
  for (std::int64_t value : values) {
    const auto n = static_cast<std::int32_t>(value);
    const auto u = static_cast<std::uint32_t>(value);
    ASSERT_EQ(byPattern<kReplacedPattern>(std::string_view("x"), u),
              byRuntime(kReplacedText, "x", u));
    ASSERT_EQ(byPattern<kSlotPattern>(n, n, n, n, n), byRuntime(kSlotText, n, n, n, n, n));
  }
}

// The cache's texts against the runtime's: its first entries (0 and "0"), the
// edges of ints and colours, and a pool larger than the cache, drawn at
// random, so that values evict each other and come back.
TEST(LineFormatTest, CachedIntTextsAsTheRuntimeGivesThem) {
  std::vector<std::int32_t> pool{0,
                                 1,
                                 -1,
                                 0xFF,
                                 0xFF00,
                                 0xFF0000,
                                 0xFFFFFF,
                                 static_cast<std::int32_t>(0xFFFFFFFFu),
                                 static_cast<std::int32_t>(0xFF000000u),
                                 -0xFFFFFF,
                                 -10,
                                 std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};
  std::mt19937 random(41);
  while (pool.size() < 48) pool.push_back(static_cast<std::int32_t>(random()) >> (pool.size() % 9));
  IntTextCache cache;
  for (int i = 0; i < 5000; ++i) {
    const std::int32_t n = i < static_cast<int>(pool.size()) ? pool[i] : pool[random() % pool.size()];
    SCOPED_TRACE(testing::Message() << "lookup " << i << " of " << n);
    ASSERT_EQ(std::string(cache.of(n).digits), byRuntime("%i", n));
  }
  // Through a pattern, where a long text leaves the number no room or part of it.
  for (std::size_t length : {0u, 490u, 495u, 499u, 501u}) {
    const std::string text(length, 't');
    for (std::int32_t n : pool) {
      SCOPED_TRACE(testing::Message() << n << ", text of " << length);
      ASSERT_EQ(byPattern<kLevelPattern>(std::string_view(text), cache.of(n), std::string_view("N")),
                byRuntime(kLevelText, text.c_str(), n, "N"));
    }
  }
}

// Halves are where runtimes differ (the Windows one rounds them away from zero,
// glibc to even): whatever this runtime gives, the module gives too.
TEST(LineFormatTest, HalvesFollowThePlatformRuntime) {
  EXPECT_EQ(byPattern<kHalvesPattern>(2.5, 100.5, 1.125),
            byRuntime(kHalvesText, 2.5, 100.5, 1.125));
  EXPECT_EQ(byPattern<kRectPattern>(100.125, -2.5, std::int32_t{7}, std::string_view("SP")),
            byRuntime(kRectText, 100.125, -2.5, 7, "SP"));
}

TEST(LineFormatTest, LinesStopAt500Characters) {
  const std::string text(600, 'x');
  const std::string line =
      byPattern<kRowPattern>(std::string_view("1"), std::int32_t{5}, std::string_view(text));
  EXPECT_EQ(line, ("writeLine level[1] color[5] text[" + text).substr(0, 500));
}

// The cut falls inside each kind of piece: a run of the pattern, a text, a number.
TEST(LineFormatTest, PatternLinesStopAt500CharactersInAnyPiece) {
  for (std::size_t length = 470; length <= 500; ++length) {
    const std::string text(length, 'y');
    SCOPED_TRACE(length);
    EXPECT_EQ(byPattern<kLevelPattern>(std::string_view(text), std::int32_t{-123456789},
                                       std::string_view(text)),
              byRuntime(kLevelText, text.c_str(), -123456789, text.c_str()));
    EXPECT_EQ(byPattern<kRectPattern>(-1234567.25, 98765.125, std::int32_t{1}, std::string_view("")),
              byRuntime(kRectText, -1234567.25, 98765.125, 1, ""));
  }
}

// A decimal point other than '.' is the runtime's to write.
TEST(LineFormatTest, DecimalCommaOfTheLocaleAsTheRuntimeGivesIt) {
  const char* const names[] = {"de_DE.UTF-8", "de_DE", "German", "fr_FR.UTF-8", "French"};
  const char* chosen = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  EXPECT_STRNE(std::localeconv()->decimal_point, ".");
  for (double value : {1.25, 100.0, -3.5, 2265.5}) expectDoublesAsRuntime(value);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
