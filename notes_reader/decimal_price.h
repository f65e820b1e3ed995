#pragma once
// A price text read as a decimal number: digits, at most one decimal mark
// and a leading minus, nothing else (no blanks, exponents, signs or
// thousands separators), of at most 15 significant digits, every digit of
// the whole part counted. Two prices are the same when their keys are: the
// digits compared exactly, not as doubles.

#include <cstddef>
#include <string>
#include <string_view>

// More digits than this a double no longer holds exactly.
constexpr std::size_t kMostSignificantDigits = 15;

struct DecimalPrice {
  enum Reading { kPrice, kNotDecimal, kTooManyDigits };
  Reading reading = kNotDecimal;
  std::string key;            // "5250", "-0.25", "0": no leading or trailing zeros, no "-0"
  double value = 0;           // when a price
  std::size_t decimals = 0;   // digits after the mark, as written
  bool decimalComma = false;  // the mark was a comma

  bool isPrice() const { return reading == kPrice; }
};

// `allowComma`: a comma may stand for the decimal point (a file separated by
// semicolons).
DecimalPrice decimalPrice(std::string_view text, bool allowComma);
