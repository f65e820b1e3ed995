#pragma once
// The study's 99 inputs: 12 fixed ones, then 29 level slots of three inputs each.

#include <cstdint>

#include "host/study_interface.h"
#include "module/study.h"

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
};

// The defaults call: name, description, four host settings and every input
// reset to its default. What the inputs held before is released.
// Throws std::bad_alloc; whatever was declared by then stays valid.
void declareStudy(StudyInterface& sc, const FixedInputs& inputs);
