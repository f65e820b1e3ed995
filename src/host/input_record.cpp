/*
 * Turns an input's value, whose layout depends on its type code, into the plain numbers the
 * accessors return, and writes new values into it. The integer accessors here run readRecord
 * afresh and pick one field of its Reading, so they follow whatever the host last stored. The
 * setters store a value together with its type code; only the string setter handles heap memory.
 */
#include "host/input_record.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/heap.h"

namespace {

// Half a second counted in days, one unit in the last place below 0.5/86400.
double halfSecondInDays() {
  const std::uint64_t bits = 0x3ED845C8A0CE5128ULL;
  double h;
  std::memcpy(&h, &bits, sizeof h);
  return h;
}

// The value as each accessor sees it, by value-type code.
struct Reading {
  std::int32_t chart = 0;
  std::int32_t study = 0;
  std::int32_t subgraph = 0;  // before the cap
  std::int32_t color = 0;
  std::int32_t yesNo = 0;
};

// The returns below list their values in the field order of Reading; reordering that struct would
// silently swap the results.
Reading readRecord(const InputRecord& r) {
  const std::int32_t first = r.firstValue.word;
  const std::int32_t second = r.secondValue.word;
  const std::int32_t third = r.thirdValue;
  Reading v;
  switch (r.valueType) {
    case kReferenceType:
      return {first, second, third, 0, 0};
    case kStudyAndSubgraphType:
      return {0, second, third, 0, 0};
    case kChartAndStudyType:
      return {first, second, 0, 0, 0};
    case kWordType1: case kWordType3: case kWordType4: case kWordType6: case kWordType11:
    case kWordType13: case kColorType: case kWordType15: case kWordType16: case kWordType17:
    case kWordType19: case kCustomListType: case kWordType24:
      return {first, first, first, first, first != 0 ? 1 : 0};
    case kYesNoType: {
      std::int32_t flag = first != 0 ? 1 : 0;
      return {flag, flag, flag, flag != 0 ? 0x00FFFFFF : 0, flag};
    }
    case kFloatType: {
      std::int32_t n = roundHalfAwayFromZero(r.firstValue.real);
      // Yes/no tests the raw value, not the rounded one: 0.4 gives the number 0 but yes/no 1.
      return {n, n, n, 0, r.firstValue.real != 0.0f ? 1 : 0};
    }
    case kDoubleType23: {
      std::int32_t n = roundHalfAwayFromZero(r.doubleValue());
      return {n, n, n, 0, r.doubleValue() != 0.0 ? 1 : 0};
    }
    case kDaysType:
      return {dayNumber(r.doubleValue()), 0, 0, 0, r.doubleValue() != 0.0 ? 1 : 0};
    case kDaysAndWordType:
      return {secondsOfDay(r.doubleValue()), third, third, 0,
              r.doubleValue() != 0.0 ? 1 : 0};
    case kDoubleType9: case kDoubleType10:
      return {0, 0, 0, 0, r.doubleValue() != 0.0 ? 1 : 0};
    case kStringType: {
      const char* text = r.secondValue.text;
      std::int32_t length =
          text != nullptr ? saturatingInt32(static_cast<double>(std::strlen(text))) : 0;
      return {length, length, length, 0, length > 0 ? 1 : 0};
    }
    default:
      return v;
  }
}

}  // namespace

std::int32_t saturatingInt32(double value) {
  // NaN must go first: it fails both comparisons, and casting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  // The bound lies one below the minimum because -2147483648.5 still truncates to a value that
  // fits.
  if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t roundHalfAwayFromZero(double value) {
  return saturatingInt32(value >= 0 ? value + 0.5 : value - 0.5);
}

// The half second lets a time just short of midnight count as the next day: 1.999999 gives day 2,
// and secondsOfDay agrees with second 0.
std::int32_t dayNumber(double days) {
  const double h = halfSecondInDays();
  return saturatingInt32(days >= 0 ? days + h : days - h);
}

std::int32_t secondsOfDay(double days) {
  const double h = halfSecondInDays();
  double seconds = days >= 0 ? (days - std::floor(days + h)) * 86400 + 0.5
                             : (days - std::ceil(days - h)) * 86400 - 0.5;
  std::int32_t s = saturatingInt32(seconds);
  // Rounding can still reach 86400, which wraps to 0. Negative days give negative seconds: -0.75
  // gives -64800.
  return s > 86399 ? 0 : s;
}

// Compared as unsigned, so a negative index turns huge and also yields the highest: -1 gives 59,
// not 0.
std::int32_t capSubgraphIndex(std::int32_t index) {
  return static_cast<std::uint32_t>(index) > static_cast<std::uint32_t>(kMaxSubgraphIndex)
             ? kMaxSubgraphIndex
             : index;
}

double InputRecord::doubleValue() const {
  double value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(this) + 80, sizeof value);
  return value;
}

std::int32_t InputRecord::chartNumberValue() const { return readRecord(*this).chart; }

std::int32_t InputRecord::studyIdValue() const { return readRecord(*this).study; }

std::int32_t InputRecord::subgraphIndexValue() const {
  return capSubgraphIndex(readRecord(*this).subgraph);
}

std::int32_t InputRecord::colorOfAnotherType() const { return readRecord(*this).color; }

std::int32_t InputRecord::yesNoValue() const { return readRecord(*this).yesNo; }

bool InputRecord::setStringValue(const char* text) {
  // The new text may live in the old one: copy it before releasing.
  char* copy = nullptr;
  bool ok = true;
  if (text != nullptr && text[0] != '\0') {
    std::size_t length = std::strlen(text);
    // Only the text's own bytes are copied, so the terminator relies on heapAlloc's zero fill.
    copy = static_cast<char*>(platform::heapAlloc(length + 1));
    if (copy != nullptr) {
      std::memcpy(copy, text, length);
    } else {
      ok = false;
    }
  }
  // Only under the string type is this word a pointer; for a reference it is a study identifier,
  // which must never reach the heap.
  if (valueType == kStringType && firstValue.ownsText != 0 && secondValue.text != nullptr) {
    releaseText(secondValue.text);
  }
  // Null or empty text stores null and still returns true. After a failed request the old text is
  // gone as well.
  secondValue.text = copy;
  valueType = kStringType;
  firstValue.ownsText = 1;
  return ok;
}

void InputRecord::setYesNoValue(std::int32_t flag) {
  valueType = kYesNoType;
  firstValue.word = flag;
}

void InputRecord::setColorValue(std::int32_t color) {
  valueType = kColorType;
  firstValue.word = color;
}

void InputRecord::setCustomListValue(std::int32_t index) {
  valueType = kCustomListType;
  firstValue.word = index;
}

// The subgraph is stored uncapped; subgraphIndexValue caps it on reading, so 75 reads as 59.
void InputRecord::setReferenceValue(std::int32_t chart, std::int32_t study,
                                    std::int32_t subgraph) {
  valueType = kReferenceType;
  firstValue.word = chart;
  secondValue.word = study;
  thirdValue = subgraph;
}

void InputRecord::setListItems(const char* items) {
  // Without a callback the items are dropped and the caller is not told.
  if (listCallback != nullptr) listCallback(listCallbackContext, items);
}
