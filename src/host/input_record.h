#pragma once
// One study input as the host lays it out: 192 bytes, owned by the host.

#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"
#include "host/host_string.h"

// Value-type codes: the five the module declares, then every other one the
// accessors read, named for where the value lies. Codes 0, 7, 12 and 27 on
// hold no value.
enum ValueType : std::uint8_t {
  kYesNoType = 5,
  kColorType = 14,
  kReferenceType = 18,
  kCustomListType = 22,
  kStringType = 26,

  kFloatType = 2,                // a 32-bit float in firstValue
  kDaysType = 8,                 // a 64-bit float counted in days
  kDaysAndWordType = 25,         // days as above, and a word in thirdValue
  kDoubleType9 = 9,              // a 64-bit float
  kDoubleType10 = 10,
  kDoubleType23 = 23,
  kStudyAndSubgraphType = 20,    // study identifier and subgraph index, no chart
  kChartAndStudyType = 21,       // chart number and study identifier, no subgraph
  kWordType1 = 1,                // a 32-bit word in firstValue
  kWordType3 = 3,
  kWordType4 = 4,
  kWordType6 = 6,
  kWordType11 = 11,
  kWordType13 = 13,
  kWordType15 = 15,
  kWordType16 = 16,
  kWordType17 = 17,
  kWordType19 = 19,
  kWordType24 = 24,
};

// What a string input reads as when it holds no text or another type.
inline constexpr char kInvalidStringText[] = "INVALID";

// Highest subgraph index a reference can name.
constexpr std::int32_t kMaxSubgraphIndex = 59;

// Written by the host when the user edits the input, and by the module's
// setters on the defaults call; a pointer into it is valid until the next host call.
struct InputRecord {
  HostString name;                     // assigned by the module; the host frees the buffer
  std::uint8_t valueType;              // code of the value held below
  std::uint8_t reserved77[3];
  union {
    std::int32_t word;
    float real;
    std::uint8_t ownsText;             // string type: the text below is the record's
  } firstValue;                        // a 64-bit float spans first and second value
  union {
    std::int32_t word;
    char* text;                        // string type: heap text, null when none; the
                                       // record's, freed by whoever replaces it
  } secondValue;
  std::int32_t thirdValue;
  std::uint8_t reserved92[36];
  std::uint32_t listCallbackContext;   // passed back to listCallback
  ListCallbackFn listCallback;         // the host's operation; may be null
  const char* selectedItemText;        // custom list: the chosen item's text; the host's,
                                       // valid during the call
  std::uint8_t reserved140[52];

  // Accessors: never change the record, never allocate, never fail.
  std::int32_t chartNumberValue() const;
  std::int32_t studyIdValue() const;
  std::int32_t subgraphIndexValue() const;  // always 0 to 59
  std::int32_t colorValue() const {         // 0x00BBGGRR
    // Inline for its own type: the rows read it for every level.
    return valueType == kColorType ? firstValue.word : colorOfAnotherType();
  }
  std::int32_t yesNoValue() const;          // 0 or 1
  const char* stringValue() const {         // the record's text or "INVALID", never null
    return valueType == kStringType && secondValue.text != nullptr ? secondValue.text
                                                                   : kInvalidStringText;
  }

  // Setters of the defaults call. A string whose heap request fails is left
  // with the string type and no text, which reads "INVALID".
  bool setStringValue(const char* text);
  void setYesNoValue(std::int32_t flag);
  void setColorValue(std::int32_t color);
  void setCustomListValue(std::int32_t index);
  void setReferenceValue(std::int32_t chart, std::int32_t study, std::int32_t subgraph);
  void setListItems(const char* items);

  double doubleValue() const;  // the 64-bit float at offsets 80 to 87

 private:
  std::int32_t colorOfAnotherType() const;
};
static_assert(sizeof(InputRecord) == 192);
static_assert(offsetof(InputRecord, name) == 0);
static_assert(offsetof(InputRecord, valueType) == 76);
static_assert(offsetof(InputRecord, firstValue) == 80);
static_assert(offsetof(InputRecord, secondValue) == 84);
static_assert(offsetof(InputRecord, thirdValue) == 88);
static_assert(offsetof(InputRecord, listCallbackContext) == 128);
static_assert(offsetof(InputRecord, listCallback) == 132);
static_assert(offsetof(InputRecord, selectedItemText) == 136);

// Conversions of the accessor table, exposed for their own tests.
std::int32_t saturatingInt32(double value);       // truncates; NaN gives 0
std::int32_t roundHalfAwayFromZero(double value);
std::int32_t dayNumber(double days);
std::int32_t secondsOfDay(double days);
std::int32_t capSubgraphIndex(std::int32_t index);
