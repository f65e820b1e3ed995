#include "text/line_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Below 2^31 the whole part and the carry of its rounding fit 32 bits, the
// whole part and the fraction are exact, and the digits of either rounding
// are the same in every runtime. Larger values are the runtime's to write.
constexpr double kShortLimit = 2147483648.0;  // 2^31

// Whether an exact tie rounds up from `kept`, the number it would otherwise
// keep: the Windows runtime rounds ties away from zero, glibc to even (in the
// default rounding mode, which the module never changes).
bool tieRoundsUp(std::uint32_t kept) {
#if defined(_WIN32)
  static_cast<void>(kept);
  return true;
#else
  return (kept & 1) != 0;
#endif
}

// A fraction in [0, 1) rounded to hundredths, 0 to 100, in 32-bit steps.
// Exact for a whole number of 2^-60, which every fraction of a magnitude from
// 2^-8 to 2^31 is; below 2^-8 the bits dropped cannot reach a half cent.
std::uint32_t roundedCents(double fraction) {
  constexpr double kTwo31 = 2147483648.0;
  constexpr double kTwo29 = 536870912.0;
  // fraction = high * 2^-31 + low * 2^-60, both exact; signed conversions
  // take no call on this target.
  const double scaled = fraction * kTwo31;
  const auto high = static_cast<std::int32_t>(scaled);
  const auto low = static_cast<std::int32_t>((scaled - high) * kTwo29);
  const std::uint64_t highCents = static_cast<std::uint64_t>(high) * 100;  // below 2^38
  const std::uint64_t lowCents = static_cast<std::uint64_t>(low) * 100;    // below 2^36
  // What is left below a cent: `rest` in units of 2^-31, then `tail` in 2^-60.
  std::uint32_t rest = (static_cast<std::uint32_t>(highCents) & 0x7FFFFFFFu) +
                       static_cast<std::uint32_t>(lowCents >> 29);
  std::uint32_t cents = static_cast<std::uint32_t>(highCents >> 31) + (rest >> 31);
  rest &= 0x7FFFFFFFu;
  const auto tail = static_cast<std::uint32_t>(lowCents) & 0x1FFFFFFFu;
  constexpr std::uint32_t kHalf = 1u << 30;
  if (rest > kHalf || (rest == kHalf && (tail != 0 || tieRoundsUp(cents)))) ++cents;
  return cents;
}

// A magnitude rounded to whole units, or to hundredths.
struct Rounded {
  std::uint32_t whole;
  std::uint32_t cents;
};

// For a magnitude below kShortLimit.
Rounded roundMagnitude(double magnitude, int decimals) {
  // Truncation is the floor here; signed, which converts without a call.
  const auto truncated = static_cast<std::int32_t>(magnitude);
  const double fraction = magnitude - static_cast<double>(truncated);
  Rounded r{static_cast<std::uint32_t>(truncated), 0};
  if (decimals == 0) {
    if (fraction > 0.5 || (fraction == 0.5 && tieRoundsUp(r.whole))) ++r.whole;
    return r;
  }
  r.cents = roundedCents(fraction);
  if (r.cents == 100) {
    r.cents = 0;
    ++r.whole;
  }
  return r;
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

// Room for the decimal text of any 32-bit unsigned.
constexpr std::size_t kUnsignedTextRoom = 10;
// Room for [-]whole[.cc] below 2^31 (rounded up to 2^31): a sign, 10 digits,
// the point and two.
constexpr std::size_t kFixedTextRoom = 14;

std::size_t writeRounded(char* out, bool negative, Rounded r, int decimals) {
  // Whether a negative value that rounds to zero keeps its sign is the runtime's to say.
  if (negative && r.whole == 0 && r.cents == 0) return 0;
  char* at = out;
  if (negative) *at++ = '-';
  at = std::to_chars(at, out + kFixedTextRoom, r.whole).ptr;
  if (decimals != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + r.cents / 10);
    *at++ = static_cast<char>('0' + r.cents % 10);
  }
  return static_cast<std::size_t>(at - out);
}

// The value as %0.f (decimals 0) or %0.2f with "." writes it, into `out` of
// kFixedTextRoom bytes, not ended; its length, or 0 when the runtime alone can
// say how it prints.
std::size_t writeFixedText(char* out, double value, int decimals) {
  const double magnitude = std::fabs(value);
  const bool negative = std::signbit(value);
  if (!(magnitude < kShortLimit)) return 0;  // also NaN and infinities
  return writeRounded(out, negative, roundMagnitude(magnitude, decimals), decimals);
}

}  // namespace

std::size_t writeIntText(char* out, std::int32_t value) {
  return static_cast<std::size_t>(std::to_chars(out, out + kIntTextRoom, value).ptr - out);
}

void LineWriter::putUnsigned(std::uint32_t value) {
  putWritten<kUnsignedTextRoom>([value](char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + kUnsignedTextRoom, value).ptr - out);
  });
}

void LineWriter::putInt(std::int32_t value) {
  putWritten<kIntTextRoom>([value](char* out) { return writeIntText(out, value); });
}

void LineWriter::putFixed(double value, int decimals, bool pointIsDot) {
  bool written = false;
  if (decimals == 0 || pointIsDot) {
    putWritten<kFixedTextRoom>([&](char* out) {
      const std::size_t length = writeFixedText(out, value, decimals);
      written = length != 0;
      return length;
    });
  }
  if (!written) putByRuntime(*this, value, decimals);
}
