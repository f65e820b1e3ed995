#include "text/line_format.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Below 2^49 a double's whole part and its fraction are exact, and the digits
// of either rounding are the same in every runtime.
constexpr double kFastLimit = 562949953421312.0;  // 2^49
// From 2^-8 on, a fraction below 2^49 is a whole number of 2^-60.
constexpr double kSmallest = 0.00390625;          // 2^-8

// Whether an exact tie rounds up from `kept`, the number it would otherwise
// keep: the Windows runtime rounds ties away from zero, glibc to even (in the
// default rounding mode, which the module never changes).
bool tieRoundsUp(std::uint64_t kept) {
#if defined(_WIN32)
  static_cast<void>(kept);
  return true;
#else
  return (kept & 1) != 0;
#endif
}

// A value rounded to whole units, or to hundredths, or nothing when the
// runtime alone can say how it prints.
struct Rounded {
  bool exact;
  bool negative;
  std::uint64_t whole;
  std::uint32_t cents;
};

// fraction * 100 as hundredths and what is left, in units of 2^-60.
void hundredths(double fraction, std::uint32_t& cents, std::uint64_t& rest) {
  constexpr double kTwo60 = 1152921504606846976.0;
  // Exact: a power of two. Signed, which this target converts without a call.
  const auto f = static_cast<std::uint64_t>(static_cast<std::int64_t>(fraction * kTwo60));
  const std::uint64_t a = (f >> 30) * 100;
  const std::uint64_t b = (f & 0x3FFFFFFF) * 100;
  const std::uint64_t c = a + (b >> 30);
  cents = static_cast<std::uint32_t>(c >> 30);
  rest = ((c & 0x3FFFFFFF) << 30) + (b & 0x3FFFFFFF);
}

Rounded roundFixed(double value, int decimals) {
  const Rounded runtimeOnly{false, false, 0, 0};
  if (!(std::fabs(value) < kFastLimit)) return runtimeOnly;  // also NaN and infinities
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude < kSmallest) {
    return negative ? runtimeOnly : Rounded{true, false, 0, 0};
  }
  // Truncation is the floor here; signed, which converts without a call.
  const auto whole = static_cast<std::int64_t>(magnitude);
  const double fraction = magnitude - static_cast<double>(whole);
  Rounded r{true, negative, static_cast<std::uint64_t>(whole), 0};
  if (decimals == 0) {
    if (fraction > 0.5 || (fraction == 0.5 && tieRoundsUp(r.whole))) ++r.whole;
  } else {
    std::uint64_t rest = 0;
    hundredths(fraction, r.cents, rest);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 59;
    const bool up = rest > kHalf || (rest == kHalf && tieRoundsUp(r.cents));
    if (up && ++r.cents == 100) {
      r.cents = 0;
      ++r.whole;
    }
  }
  if (negative && r.whole == 0 && r.cents == 0) return runtimeOnly;
  return r;
}

bool pointIsDot() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] == '.' && point[1] == '\0';
}

// The value as the runtime formats it: the Windows runtime's _snprintf, as
// the host's log shows numbers elsewhere, or snprintf.
void putByRuntime(LineWriter& line, double value, int decimals) {
  char text[kLineLimit + 1];
  text[kLineLimit] = '\0';
#if defined(_WIN32)
  if (decimals == 0) {
    _snprintf(text, kLineLimit, "%0.f", value);
  } else {
    _snprintf(text, kLineLimit, "%0.2f", value);
  }
#else
  if (decimals == 0) {
    std::snprintf(text, sizeof text, "%0.f", value);
  } else {
    std::snprintf(text, sizeof text, "%0.2f", value);
  }
#endif
  line.put(std::string_view(text));
}

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of the value: from its highest bit, and one comparison.
int digitCount(std::uint32_t value) {
  static const std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
  const int guess = (32 - __builtin_clz(value | 1)) * 1233 >> 12;  // 1233 / 4096 ~ log10(2)
  return guess + (value >= kPowers[guess] ? 1 : 0);
}

// The value's digits, written backwards from `end`, four a step: one 32-bit
// division by 10000, and the two halves split by a multiplication (exact
// below 10000). Returns where the digits begin.
char* writeDigitsBackwards(char* end, std::uint32_t value) {
  char* at = end;
  while (value >= 10000) {
    const std::uint32_t four = value % 10000;
    value /= 10000;
    const std::uint32_t high = four * 5243 >> 19;
    at -= 4;
    std::memcpy(at, kDigitPairs + 2 * high, 2);
    std::memcpy(at + 2, kDigitPairs + 2 * (four - 100 * high), 2);
  }
  if (value >= 100) {
    const std::uint32_t high = value * 5243 >> 19;
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * (value - 100 * high), 2);
    value = high;
  }
  if (value >= 10) {
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * value, 2);
  } else {
    *--at = static_cast<char>('0' + value);
  }
  return at;
}

}  // namespace

std::size_t writeIntText(char* out, std::int32_t value) {
  char* at = out;
  if (value < 0) *at++ = '-';
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // digitCount gives 0 for 0, which %i writes as one digit.
  char* const end = at + (magnitude == 0 ? 1 : digitCount(magnitude));
  writeDigitsBackwards(end, magnitude);
  return static_cast<std::size_t>(end - out);
}

void LineWriter::putUnsigned(std::uint64_t value) { putDigits(value, 1); }

// 32-bit divisions only: a 64-bit one is a library call on this target.
void LineWriter::putDigits(std::uint64_t value, int minDigits) {
  constexpr std::uint32_t kBillion = 1000000000u;
  if (value <= 0xFFFFFFFFu) {
    putShortDigits(static_cast<std::uint32_t>(value), minDigits);
    return;
  }
  putDigits(value / kBillion, minDigits > 9 ? minDigits - 9 : 1);
  putShortDigits(static_cast<std::uint32_t>(value % kBillion), 9);
}

void LineWriter::putInt(std::int32_t value) {
  if (static_cast<std::size_t>(end_ - next_) >= kIntTextRoom) {
    next_ += writeIntText(next_, value);
    return;
  }
  char text[kIntTextRoom];
  const std::size_t length = writeIntText(text, value);
  for (std::size_t i = 0; i < length; ++i) put(text[i]);
}

void LineWriter::putFixed(double value, int decimals) {
  const Rounded r = roundFixed(value, decimals);
  if (!r.exact || (decimals > 0 && !pointIsDot())) {
    putByRuntime(*this, value, decimals);
    return;
  }
  if (r.negative) put('-');
  putDigits(r.whole, 1);
  if (decimals == 0) return;
  put('.');
  putShortDigits(r.cents, 2);
}

void LineWriter::putShortDigits(std::uint32_t value, int minDigits) {
  int digits = digitCount(value);
  if (digits < minDigits) digits = minDigits;
  char spare[10];
  const bool fits = end_ - next_ >= digits;
  char* const first = fits ? next_ : spare;
  char* at = writeDigitsBackwards(first + digits, value);
  while (at != first) *--at = '0';
  if (fits) {
    next_ += digits;
  } else {
    for (int i = 0; i < digits; ++i) put(spare[i]);
  }
}
