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
    if (fraction == 0.5) return runtimeOnly;
    if (fraction > 0.5) ++r.whole;
  } else {
    std::uint64_t rest = 0;
    hundredths(fraction, r.cents, rest);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 59;
    if (rest == kHalf) return runtimeOnly;
    if (rest > kHalf && ++r.cents == 100) {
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

// One value as the runtime formats it.
void putByRuntime(LineWriter& line, const char* conversion, ...) PRINTF_FORMAT(2, 3);
void putByRuntime(LineWriter& line, const char* conversion, ...) {
  char text[kLineLimit + 1];
  std::va_list args;
  va_start(args, conversion);
  formatBounded(text, conversion, args);
  va_end(args);
  line.put(std::string_view(text));
}

// The line by hand; false for a conversion of another kind.
bool formatByHand(LineWriter& line, const char* format, std::va_list args) {
  const char* const end = format + std::strlen(format);
  for (const char* at = format;;) {
    at = line.putLiteral(at, end);
    // Past the limit nothing more is kept, however the runtime would go on.
    if (at == end || line.full()) return true;
    std::size_t length = 0;
    const Conversion conversion = line_pattern_detail::readConversion(++at, length);
    at += length;
    switch (conversion) {
      case Conversion::kText:
        line.put(std::string_view(va_arg(args, const char*)));
        break;
      case Conversion::kInt:
        line.putInt(va_arg(args, std::int32_t));
        break;
      case Conversion::kWhole:
        line.putFixed(va_arg(args, double), 0);
        break;
      case Conversion::kCents:
        line.putFixed(va_arg(args, double), 2);
        break;
      case Conversion::kNone:
        return false;
    }
  }
}

}  // namespace

const char* LineWriter::putLiteral(const char* at, const char* patternEnd) {
  // Four at a time. A word is stored whole, even when it holds the '%': the
  // bytes after it are written over next.
  char* next = next_;
  const std::ptrdiff_t room = end_ - next;
  const std::ptrdiff_t left = patternEnd - at;
  const char* const stop = at + (left < room ? left : room);
  while (stop - at >= 4) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    std::memcpy(next, &word, sizeof word);
    const std::uint32_t x = word ^ 0x25252525u;  // a '%' byte becomes 0
    const std::uint32_t percents = (x - 0x01010101u) & ~x & 0x80808080u;
    if (percents != 0) {
      // Little-endian: the lowest flagged byte is the first '%'.
      const int before = __builtin_ctz(percents) / 8;
      next_ = next + before;
      return at + before;
    }
    at += 4;
    next += 4;
  }
  while (at != stop && *at != '%') *next++ = *at++;
  next_ = next;
  return at;
}

// 32-bit divisions only: a 64-bit one is a library call on this target.
void LineWriter::putUnsigned(std::uint64_t value, int minDigits) {
  constexpr std::uint32_t kBillion = 1000000000u;
  if (value <= 0xFFFFFFFFu) {
    putDigits(static_cast<std::uint32_t>(value), minDigits);
    return;
  }
  putUnsigned(value / kBillion, minDigits > 9 ? minDigits - 9 : 1);
  putDigits(static_cast<std::uint32_t>(value % kBillion), 9);
}

void LineWriter::putInt(std::int32_t value) {
  if (value < 0) put('-');
  putDigits(value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value),
            1);
}

void LineWriter::putFixed(double value, int decimals) {
  const Rounded r = roundFixed(value, decimals);
  if (!r.exact || (decimals > 0 && !pointIsDot())) {
    if (decimals == 0) {
      putByRuntime(*this, "%0.f", value);
    } else {
      putByRuntime(*this, "%0.2f", value);
    }
    return;
  }
  if (r.negative) put('-');
  putUnsigned(r.whole, 1);
  if (decimals == 0) return;
  put('.');
  putUnsigned(r.cents, 2);
}

void LineWriter::putDigits(std::uint32_t value, int minDigits) {
  // Two digits a step, written backwards from the number's last place.
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[10];
  char* const last = digits + sizeof digits;
  char* first = last;
  while (value >= 100) {
    const char* pair = kPairs + 2 * (value % 100);
    value /= 100;
    *--first = pair[1];
    *--first = pair[0];
  }
  if (value >= 10) {
    *--first = kPairs[2 * value + 1];
    *--first = kPairs[2 * value];
  } else {
    *--first = static_cast<char>('0' + value);
  }
  while (last - first < minDigits) *--first = '0';
  put(std::string_view(first, static_cast<std::size_t>(last - first)));
}

void formatBounded(char* buffer, const char* format, std::va_list args) {
#if defined(_WIN32)
  // The runtime's own formatting, as the host's log shows numbers elsewhere.
  buffer[kLineLimit] = '\0';
  _vsnprintf(buffer, kLineLimit, format, args);
#else
  std::vsnprintf(buffer, kLineLimit + 1, format, args);
#endif
}

std::size_t formatLineV(char* buffer, const char* format, std::va_list args) {
  std::va_list again;
  va_copy(again, args);
  LineWriter line(buffer);
  const bool done = formatByHand(line, format, args);
  std::size_t length = line.end(buffer);
  if (!done) {
    formatBounded(buffer, format, again);
    length = 0;
    while (buffer[length] != '\0') ++length;
  }
  va_end(again);
  return length;
}

std::size_t formatLine(char* buffer, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::size_t length = formatLineV(buffer, format, args);
  va_end(args);
  return length;
}
