#pragma once
// The study's 99 inputs: 12 fixed ones, then 29 level slots of three inputs
// each. The defaults call declares them from these tables; the export and the
// tests name them by the same indexes.

#include <array>
#include <cstdint>

#include "host/input_record.h"
#include "levels/slot_levels.h"
#include "text/line_format.h"

enum FixedInput : std::int32_t {
  kSymbolInput = 0,
  kFileNameInput = 1,
  kForegroundColorInput = 2,
  kTextAlignInput = 3,
  kChartsWithGraphInput = 4,
  kHighSuffixInput = 5,
  kLowSuffixInput = 6,
  kTextFillInput = 7,
  kImportSinglePrintInput = 8,
  kImportLineInput = 9,
  kFillSinglePrintInput = 10,
  kSeparatorInput = 11,
  kFixedInputCount = 12,
};

// Inputs 0 to 11, fetched at the start of every call.
using FixedInputs = std::array<InputRecord*, kFixedInputCount>;

// Where a string input's default comes from.
enum class StringDefault : std::uint8_t {
  kText,           // `text` (a slot's: followed by the slot number); null for no text
  kChartSymbol,    // the chart's symbol text
  kSymbolPattern,  // kDefaultFileName with the chart's symbol text
};

// The default file name.
constexpr LinePattern kDefaultFileName = linePattern("%s-ExportQuenlor.csv");
// A slot input's name and default text: the table's text and the slot number.
constexpr LinePattern kSlotNumbered = linePattern("%s%i");

struct InputDefinition {
  std::int32_t index;       // fixed inputs: the input's index; slot inputs: 0 to 2 in the slot
  const char* name;         // slot inputs: followed by the slot number
  ValueType type;
  StringDefault source;     // string inputs only
  const char* text;         // string inputs only
  std::int32_t value;       // colour, yes/no or list item
  const char* listItems;    // custom lists only: the items, separated by ';'
};

constexpr std::int32_t kWhite = 0xffffff;
constexpr std::int32_t kMagenta = 0xff00ff;

constexpr InputDefinition kFixedInputs[kFixedInputCount] = {
    {kSymbolInput, "Symbol", kStringType, StringDefault::kChartSymbol, nullptr, 0, nullptr},
    {kFileNameInput, "Export File Name (Data directory)", kStringType,
     StringDefault::kSymbolPattern, nullptr, 0, nullptr},
    {kForegroundColorInput, "Foreground Text Color", kColorType, StringDefault::kText, nullptr,
     kWhite, nullptr},
    {kTextAlignInput, "Text Align", kCustomListType, StringDefault::kText, nullptr, 0,
     "left;center;right"},
    {kChartsWithGraphInput, "Charts with graph", kStringType, StringDefault::kText, nullptr, 0,
     nullptr},
    {kHighSuffixInput, "Single Print High Suffix", kStringType, StringDefault::kText, " UP", 0,
     nullptr},
    {kLowSuffixInput, "Single Print Low Suffix", kStringType, StringDefault::kText, " DOWN", 0,
     nullptr},
    {kTextFillInput, "Single Print Text Fill", kStringType, StringDefault::kText, "*", 0, nullptr},
    {kImportSinglePrintInput, "Import Single Print", kYesNoType, StringDefault::kText, nullptr, 1,
     nullptr},
    {kImportLineInput, "Import Line", kYesNoType, StringDefault::kText, nullptr, 1, nullptr},
    {kFillSinglePrintInput, "Fill Single Print", kYesNoType, StringDefault::kText, nullptr, 1,
     nullptr},
    {kSeparatorInput, "Multilevel separator", kStringType, StringDefault::kText, "/", 0, nullptr},
};

// Slot j, for j = 1 to 29: the inputs from LevelSlot::titleInput(j) on.
constexpr InputDefinition kSlotInputs[] = {
    {0, "Level No ", kStringType, StringDefault::kText, "Title No ", 0, nullptr},
    {1, "Color No ", kColorType, StringDefault::kText, nullptr, kMagenta, nullptr},
    {2, "Value No ", kReferenceType, StringDefault::kText, nullptr, 0, nullptr},
};
static_assert(LevelSlot::kFirstInput == kFixedInputCount);
static_assert(LevelSlot::colorInput(1) == LevelSlot::titleInput(1) + kSlotInputs[1].index);
static_assert(LevelSlot::referenceInput(1) == LevelSlot::titleInput(1) + kSlotInputs[2].index);
