#pragma once
// The module's one formatter: its fixed patterns, split at compile time,
// into lines of at most 500 characters, byte for byte as the runtime's own
// formatting would give them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/decimal_point.h"
#include "text/word_at_a_time.h"

// Longest line kept, as the host string's format operation keeps it.
constexpr std::size_t kLineLimit = 500;

// Room for the decimal text of any 32-bit int: a sign and ten digits.
constexpr std::size_t kIntTextRoom = 11;

// The value's decimal text as %i writes it, into `out` of kIntTextRoom bytes,
// not ended; returns its length.
std::size_t writeIntText(char* out, std::int32_t value);

// The decimal text of an int, written before the line (IntTextCache): %i
// takes it in place of the int.
struct IntText {
  std::string_view digits;
};

// The line as far as it goes; what passes the limit is dropped.
class LineWriter {
 public:
  explicit LineWriter(char* buffer) : next_(buffer), end_(buffer + kLineLimit) {}

  void put(char c) {
    if (next_ != end_) *next_++ = c;
  }
  void put(std::string_view text) {
    const std::size_t room = static_cast<std::size_t>(end_ - next_);
    const std::size_t length = text.size() < room ? text.size() : room;
    copyBytes(next_, text.data(), length);
    next_ += length;
  }
  // A run of a pattern: a copy of known length while the line has room.
  template <std::size_t Length>
  void putRun(const char* run) {
    if (static_cast<std::size_t>(end_ - next_) < Length) {
      put(std::string_view(run, Length));
      return;
    }
    std::memcpy(next_, run, Length);
    next_ += Length;
  }
  void putUnsigned(std::uint32_t value);
  void putInt(std::int32_t value);
  // %0.f (decimals 0) or %0.2f (decimals 2); the runtime's where it alone can
  // say, which includes a %0.2f when `pointIsDot` is false.
  void putFixed(double value, int decimals, bool pointIsDot);
  // Ends the line; its length.
  std::size_t end(char* buffer) {
    *next_ = '\0';
    return static_cast<std::size_t>(next_ - buffer);
  }

 private:
  // A text of at most Room bytes that `write` writes at the pointer it gets
  // and whose length it returns: in place while the line has the room.
  // One call of `write`, so that it can be inlined.
  template <std::size_t Room, typename Write>
  void putWritten(Write write) {
    char spare[Room];
    const bool fits = static_cast<std::size_t>(end_ - next_) >= Room;
    const std::size_t length = write(fits ? next_ : spare);
    if (fits) {
      next_ += length;
      return;
    }
    for (std::size_t i = 0; i < length; ++i) put(spare[i]);
  }

  char* next_;
  char* const end_;
};

// The conversions of the module's patterns and the argument each takes:
// %s a std::string_view, %i a std::int32_t or its IntText, %u a std::uint32_t, %0.f and
// %0.2f a double.
enum class Conversion : std::uint8_t { kText, kInt, kUnsigned, kWhole, kCents, kNone };

// A pattern split into its pieces at compile time: each piece is a literal
// run of the pattern followed by one conversion (kNone after the last run).
struct LinePattern {
  static constexpr std::size_t kMostPieces = 8;
  struct Piece {
    std::uint16_t offset;
    std::uint16_t length;
    Conversion conversion;
  };
  const char* text;
  std::size_t count;
  Piece pieces[kMostPieces];
};

namespace line_pattern_detail {

// The conversion after a '%' and its length; kNone for any other.
constexpr Conversion readConversion(const char* at, std::size_t& length) {
  if (at[0] == 's') return length = 1, Conversion::kText;
  if (at[0] == 'i') return length = 1, Conversion::kInt;
  if (at[0] == 'u') return length = 1, Conversion::kUnsigned;
  if (at[0] == '0' && at[1] == '.' && at[2] == 'f') return length = 3, Conversion::kWhole;
  if (at[0] == '0' && at[1] == '.' && at[2] == '2' && at[3] == 'f') {
    return length = 4, Conversion::kCents;
  }
  return Conversion::kNone;
}

template <typename T>
constexpr bool takes(Conversion c) {
  if (c == Conversion::kText) return std::is_same_v<T, std::string_view>;
  if (c == Conversion::kInt) return std::is_same_v<T, std::int32_t> || std::is_same_v<T, IntText>;
  if (c == Conversion::kUnsigned) return std::is_same_v<T, std::uint32_t>;
  return std::is_same_v<T, double>;
}

// Whether the pattern writes a decimal point (%0.2f).
constexpr bool writesPoint(const LinePattern& p) {
  for (std::size_t i = 0; i < p.count; ++i) {
    if (p.pieces[i].conversion == Conversion::kCents) return true;
  }
  return false;
}

// `pointIsDot`: whether the runtime writes "." as the decimal point, for a %0.2f.
inline void putValue(LineWriter& line, Conversion, std::string_view text, bool) { line.put(text); }
inline void putValue(LineWriter& line, Conversion, std::int32_t value, bool) { line.putInt(value); }
inline void putValue(LineWriter& line, Conversion, IntText text, bool) { line.put(text.digits); }
inline void putValue(LineWriter& line, Conversion, std::uint32_t value, bool) {
  line.putUnsigned(value);
}
inline void putValue(LineWriter& line, Conversion c, double value, bool pointIsDot) {
  line.putFixed(value, c == Conversion::kWhole ? 0 : 2, pointIsDot);
}

template <const LinePattern& P, std::size_t... I, typename... Args>
std::size_t format(char* buffer, std::index_sequence<I...>, const Args&... args) {
  static_assert(sizeof...(Args) + 1 == P.count, "one argument per conversion");
  static_assert((takes<Args>(P.pieces[I].conversion) && ...), "argument of another type");
  // Read once per line: nothing between its pieces calls the host, which
  // alone could change the locale.
  constexpr bool kWritesPoint = writesPoint(P);
  [[maybe_unused]] const bool pointIsDot = !kWritesPoint || platform::decimalPointIsDot();
  LineWriter line(buffer);
  ((line.putRun<P.pieces[I].length>(P.text + P.pieces[I].offset),
    putValue(line, P.pieces[I].conversion, args, pointIsDot)),
   ...);
  constexpr LinePattern::Piece last = P.pieces[P.count - 1];
  line.putRun<last.length>(P.text + last.offset);
  return line.end(buffer);
}

}  // namespace line_pattern_detail

// Splits a literal pattern; used in a constexpr definition, so that a
// conversion the formatter does not take fails the build.
constexpr LinePattern linePattern(const char* text) {
  LinePattern p{text, 0, {}};
  std::size_t start = 0;
  std::size_t at = 0;
  for (; text[at] != '\0'; ++at) {
    if (text[at] != '%') continue;
    std::size_t length = 0;
    const Conversion c = line_pattern_detail::readConversion(text + at + 1, length);
    // Not a constant expression: the build fails.
    if (c == Conversion::kNone) throw "a conversion the line patterns do not take";
    p.pieces[p.count++] = {static_cast<std::uint16_t>(start),
                           static_cast<std::uint16_t>(at - start), c};
    at += length;
    start = at + 1;
  }
  p.pieces[p.count++] = {static_cast<std::uint16_t>(start),
                         static_cast<std::uint16_t>(at - start), Conversion::kNone};
  return p;
}

// The line of pattern P into `buffer` of kLineLimit + 1 bytes, always ended;
// each argument of the type its conversion takes (a text with no zero inside),
// checked by the build. Returns the line's length.
template <const LinePattern& P, typename... Args>
std::size_t formatPattern(char* buffer, const Args&... args) {
  return line_pattern_detail::format<P>(buffer, std::index_sequence_for<Args...>{}, args...);
}
