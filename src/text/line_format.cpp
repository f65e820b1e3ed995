#include "text/line_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// Below 2^31 the whole part and the carry of its rounding fit 32 bits.
constexpr double kShortLimit = 2147483648.0;  // 2^31
// Below 2^49 a double's whole part and its fraction are exact, and the digits
// of either rounding are the same in every runtime.
constexpr double kFastLimit = 562949953421312.0;  // 2^49

// Whether an exact tie rounds up from `kept`, the number it would otherwise
// keep (its low 32 bits): the Windows runtime rounds ties away from zero,
// glibc to even (in the default rounding mode, which the module never changes).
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
// 2^-8 to 2^49 is; below 2^-8 the bits dropped cannot reach a half cent.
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
template <typename Whole>
struct Rounded {
  Whole whole;
  std::uint32_t cents;
};

// Whole is std::uint32_t below kShortLimit, std::uint64_t below kFastLimit.
template <typename Whole>
Rounded<Whole> roundMagnitude(double magnitude, int decimals) {
  // Truncation is the floor here; signed, which converts without a call.
  const auto truncated = static_cast<std::make_signed_t<Whole>>(magnitude);
  const double fraction = magnitude - static_cast<double>(truncated);
  Rounded<Whole> r{static_cast<Whole>(truncated), 0};
  if (decimals == 0) {
    const auto kept = static_cast<std::uint32_t>(r.whole);
    if (fraction > 0.5 || (fraction == 0.5 && tieRoundsUp(kept))) ++r.whole;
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

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of a value below 100 at `at`; returns where they end.
char* writePair(char* at, std::uint32_t value) {
  std::memcpy(at, kDigitPairs + 2 * value, 2);
  return at + 2;
}

// One digit below 10, else two.
char* writeLeading(char* at, std::uint32_t value) {
  if (value >= 10) return writePair(at, value);
  *at = static_cast<char>('0' + value);
  return at + 1;
}

// value / 100^Pairs as a 32.32 fixed-point number, for a value below
// 100^(Pairs + 1): the whole part holds its leading digits, the fraction the
// 2 * Pairs digits below them. The multiplier, 2^(32 + shift) / 100^Pairs
// rounded up, fits 32 bits: one multiplication. Its error (below
// value / 2^shift) and the unit added (so that truncation cannot leave the
// fraction under its true value) stay below 2^32 / 100^Pairs, one unit of the
// last pair: no digit changes.
template <int Pairs>
std::uint64_t fixedPoint(std::uint32_t value) {
  static_assert(Pairs >= 1 && Pairs <= 3, "values below 10^8");
  constexpr int kShift = Pairs == 1 ? 0 : Pairs == 2 ? 8 : 16;
  constexpr std::uint64_t kPower = Pairs == 1 ? 100 : Pairs == 2 ? 10000 : 1000000;
  constexpr std::uint64_t kMultiplier = ((std::uint64_t{1} << (32 + kShift)) + kPower - 1) / kPower;
  static_assert(kMultiplier <= 0xFFFFFFFFu, "a 32-bit multiplier");
  return (std::uint64_t{value} * kMultiplier >> kShift) + 1;
}

// The first 2 * Pairs decimal digits of a 32-bit fraction, two at a time,
// unrolled.
template <int Pairs>
char* writeFraction(char* at, std::uint32_t fraction) {
  const std::uint64_t next = std::uint64_t{fraction} * 100;
  at = writePair(at, static_cast<std::uint32_t>(next >> 32));
  if constexpr (Pairs > 1) {
    return writeFraction<Pairs - 1>(at, static_cast<std::uint32_t>(next));
  } else {
    return at;
  }
}

// A value below 100^(Pairs + 1), from its first digit, or with exactly
// 2 * Pairs + 2 digits when Padded.
template <int Pairs, bool Padded = false>
char* writeDigits(char* at, std::uint32_t value) {
  const std::uint64_t scaled = fixedPoint<Pairs>(value);
  const auto leading = static_cast<std::uint32_t>(scaled >> 32);
  at = Padded ? writePair(at, leading) : writeLeading(at, leading);
  return writeFraction<Pairs>(at, static_cast<std::uint32_t>(scaled));
}

// The digits of a whole number at `at`; returns where they end.
char* writeWhole(char* at, std::uint32_t whole) {
  constexpr std::uint32_t kHundredMillion = 100000000;
  if (whole < 100) return writeLeading(at, whole);
  if (whole < 10000) return writeDigits<1>(at, whole);
  if (whole < 1000000) return writeDigits<2>(at, whole);
  if (whole < kHundredMillion) return writeDigits<3>(at, whole);
  const std::uint32_t high = whole / kHundredMillion;
  return writeDigits<3, true>(writeLeading(at, high), whole - high * kHundredMillion);
}

// Below 2^49: one 64-bit division, a library call on this target, splits off
// the last eight digits.
char* writeWhole(char* at, std::uint64_t whole) {
  constexpr std::uint32_t kHundredMillion = 100000000;
  if (whole <= 0xFFFFFFFFu) return writeWhole(at, static_cast<std::uint32_t>(whole));
  char* const high = writeWhole(at, static_cast<std::uint32_t>(whole / kHundredMillion));
  return writeDigits<3, true>(high, static_cast<std::uint32_t>(whole % kHundredMillion));
}

// Room for the decimal text of any 32-bit unsigned.
constexpr std::size_t kUnsignedTextRoom = 10;
// Room for [-]whole[.cc] below 2^49: a sign, 15 digits, the point and two.
constexpr std::size_t kFixedTextRoom = 19;

template <typename Whole>
std::size_t writeRounded(char* out, bool negative, Rounded<Whole> r, int decimals) {
  // Whether a negative value that rounds to zero keeps its sign is the runtime's to say.
  if (negative && r.whole == 0 && r.cents == 0) return 0;
  char* at = out;
  if (negative) *at++ = '-';
  at = writeWhole(at, r.whole);
  if (decimals != 0) {
    *at = '.';
    at = writePair(at + 1, r.cents);
  }
  return static_cast<std::size_t>(at - out);
}

// The value as %0.f (decimals 0) or %0.2f with "." writes it, into `out` of
// kFixedTextRoom bytes, not ended; its length, or 0 when the runtime alone can
// say how it prints.
std::size_t writeFixedText(char* out, double value, int decimals) {
  const double magnitude = std::fabs(value);
  const bool negative = std::signbit(value);
  if (magnitude < kShortLimit) {
    return writeRounded(out, negative, roundMagnitude<std::uint32_t>(magnitude, decimals),
                        decimals);
  }
  if (magnitude < kFastLimit) {
    return writeRounded(out, negative, roundMagnitude<std::uint64_t>(magnitude, decimals),
                        decimals);
  }
  return 0;  // also NaN and infinities
}

}  // namespace

std::size_t writeIntText(char* out, std::int32_t value) {
  char* at = out;
  if (value < 0) *at++ = '-';
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return static_cast<std::size_t>(writeWhole(at, magnitude) - out);
}

void LineWriter::putUnsigned(std::uint32_t value) {
  putWritten<kUnsignedTextRoom>(
      [value](char* out) { return static_cast<std::size_t>(writeWhole(out, value) - out); });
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
