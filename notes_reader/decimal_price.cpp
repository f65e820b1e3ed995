#include "notes_reader/decimal_price.h"

#include <charconv>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Digits {
  std::string_view whole;
  std::string_view fraction;
  bool mark = false;
  bool comma = false;
};

// Splits the text at its one decimal mark; false when anything else stands in it.
bool splitDigits(std::string_view text, bool allowComma, Digits& digits) {
  std::size_t mark = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) continue;
    const bool isMark = c == '.' || (allowComma && c == ',');
    if (!isMark || mark != std::string_view::npos) return false;
    mark = i;
    digits.comma = c == ',';
  }
  digits.mark = mark != std::string_view::npos;
  digits.whole = text.substr(0, mark);
  digits.fraction = digits.mark ? text.substr(mark + 1) : std::string_view();
  return !digits.whole.empty() || !digits.fraction.empty();
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

std::string_view withoutTrailingZeros(std::string_view digits) {
  const std::size_t last = digits.find_last_not_of('0');
  return last == std::string_view::npos ? std::string_view() : digits.substr(0, last + 1);
}

// From the first digit that is not zero: every digit of the whole part (its
// zeros say how large the price is), those of the fraction up to its last
// that is not zero.
std::size_t significantDigits(std::string_view whole, std::string_view fraction) {
  const std::string_view leading = withoutLeadingZeros(whole);
  const std::string_view ending = withoutTrailingZeros(fraction);
  if (leading.empty()) return withoutLeadingZeros(ending).size();
  return leading.size() + ending.size();
}

}  // namespace

DecimalPrice decimalPrice(std::string_view text, bool allowComma) {
  DecimalPrice price;
  const bool negative = !text.empty() && text[0] == '-';
  Digits digits;
  if (!splitDigits(text.substr(negative ? 1 : 0), allowComma, digits)) return price;
  price.decimals = digits.fraction.size();
  price.decimalComma = digits.comma;
  if (significantDigits(digits.whole, digits.fraction) > kMostSignificantDigits) {
    price.reading = DecimalPrice::kTooManyDigits;
    return price;
  }
  const std::string_view whole = withoutLeadingZeros(digits.whole);
  const std::string_view fraction = withoutTrailingZeros(digits.fraction);
  std::string key;
  key.reserve(whole.size() + fraction.size() + 3);
  if (negative && !(whole.empty() && fraction.empty())) key += '-';
  if (whole.empty()) {
    key += '0';
  } else {
    key.append(whole.data(), whole.size());
  }
  if (!fraction.empty()) key.append(1, '.').append(fraction.data(), fraction.size());
  price.reading = DecimalPrice::kPrice;
  // Correctly rounded as strtod is, without its locale and its cost: a
  // million rows ask for it twice each.
  std::from_chars(key.data(), key.data() + key.size(), price.value);
  price.key = std::move(key);
  return price;
}
