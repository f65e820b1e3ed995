#include "text/line_format.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Below 2^49 a double's whole part and its fraction are exact, and the digits
// of either rounding are the same in every runtime.
constexpr double kFastLimit = 562949953421312.0;  // 2^49
// From 2^-8 on, a fraction below 2^49 is a whole number of 2^-60.
constexpr double kSmallest = 0.00390625;          // 2^-8

// The line as far as it goes; what passes the limit is dropped.
class LineWriter {
 public:
  explicit LineWriter(char* buffer) : buffer_(buffer) {}

  void put(char c) {
    if (length_ < kLineLimit) buffer_[length_++] = c;
  }
  void put(const char* text) {
    while (*text != '\0' && length_ < kLineLimit) buffer_[length_++] = *text++;
  }
  void putUnsigned(std::uint64_t value, int minDigits) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count < minDigits) digits[count++] = '0';
    while (count > 0) put(digits[--count]);
  }
  void putInt(std::int32_t value) {
    if (value < 0) put('-');
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    putUnsigned(magnitude, 1);
  }
  std::size_t end() {
    buffer_[length_] = '\0';
    return length_;
  }

 private:
  char* buffer_;
  std::size_t length_ = 0;
};

// A value rounded to whole units of 10^-decimals, or nothing when the runtime
// alone can say how it prints.
struct Rounded {
  bool exact;
  bool negative;
  std::uint64_t units;
};

// fraction * 100 as hundredths and what is left, in units of 2^-60.
void hundredths(double fraction, std::uint64_t& whole, std::uint64_t& rest) {
  const auto f = static_cast<std::uint64_t>(std::ldexp(fraction, 60));
  const std::uint64_t a = (f >> 30) * 100;
  const std::uint64_t b = (f & 0x3FFFFFFF) * 100;
  const std::uint64_t c = a + (b >> 30);
  whole = c >> 30;
  rest = ((c & 0x3FFFFFFF) << 30) + (b & 0x3FFFFFFF);
}

Rounded roundFixed(double value, int decimals) {
  const Rounded runtimeOnly{false, false, 0};
  if (!(std::fabs(value) < kFastLimit)) return runtimeOnly;  // also NaN and infinities
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude < kSmallest) {
    return negative ? runtimeOnly : Rounded{true, false, 0};
  }
  const double whole = std::floor(magnitude);
  const double fraction = magnitude - whole;
  auto units = static_cast<std::uint64_t>(whole);
  if (decimals == 0) {
    if (fraction == 0.5) return runtimeOnly;
    if (fraction > 0.5) ++units;
  } else {
    std::uint64_t cents = 0;
    std::uint64_t rest = 0;
    hundredths(fraction, cents, rest);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 59;
    if (rest == kHalf) return runtimeOnly;
    units = units * 100 + cents + (rest > kHalf ? 1 : 0);
  }
  if (negative && units == 0) return runtimeOnly;
  return Rounded{true, negative, units};
}

bool pointIsDot() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] == '.' && point[1] == '\0';
}

// The conversions of the module's patterns.
enum class Conversion { kText, kInt, kWhole, kCents, kOther };

// Reads the conversion after a '%' and moves past it.
Conversion readConversion(const char*& at) {
  struct Spelling {
    const char* text;
    Conversion conversion;
  };
  static const Spelling kSpellings[] = {{"s", Conversion::kText},
                                        {"i", Conversion::kInt},
                                        {"0.f", Conversion::kWhole},
                                        {"0.2f", Conversion::kCents}};
  for (const Spelling& s : kSpellings) {
    std::size_t n = 0;
    while (s.text[n] != '\0' && at[n] == s.text[n]) ++n;
    if (s.text[n] == '\0') {
      at += n;
      return s.conversion;
    }
  }
  return Conversion::kOther;
}

bool putFixed(LineWriter& line, double value, int decimals) {
  const Rounded r = roundFixed(value, decimals);
  if (!r.exact || (decimals > 0 && !pointIsDot())) return false;
  if (r.negative) line.put('-');
  if (decimals == 0) {
    line.putUnsigned(r.units, 1);
    return true;
  }
  line.putUnsigned(r.units / 100, 1);
  line.put('.');
  line.putUnsigned(r.units % 100, 2);
  return true;
}

// The line by hand; false when a part of it is the runtime's to format.
bool formatByHand(LineWriter& line, const char* format, std::va_list args) {
  for (const char* at = format; *at != '\0';) {
    if (*at != '%') {
      line.put(*at++);
      continue;
    }
    ++at;
    switch (readConversion(at)) {
      case Conversion::kText: {
        const char* text = va_arg(args, const char*);
        line.put(text);
        break;
      }
      case Conversion::kInt:
        line.putInt(va_arg(args, std::int32_t));
        break;
      case Conversion::kWhole:
        if (!putFixed(line, va_arg(args, double), 0)) return false;
        break;
      case Conversion::kCents:
        if (!putFixed(line, va_arg(args, double), 2)) return false;
        break;
      case Conversion::kOther:
        return false;
    }
  }
  return true;
}

}  // namespace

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
  std::size_t length = line.end();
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
