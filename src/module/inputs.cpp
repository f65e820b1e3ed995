/*
 * Resets the study's name, description, settings and inputs to their defaults, driven by tables of
 * input definitions. The fixed inputs are reached through the caller's pointers and the level
 * slots by index into the host's inputs, but both go through the same step, which stores a
 * record's name first and its typed value second. Running out of memory for a string throws and
 * leaves the remaining inputs undeclared.
 */
#include "module/inputs.h"

#include <string_view>

#include "module/study_name.h"
#include "platform/heap_allocator.h"
#include "text/line_format.h"

namespace {

const char kDescription[] =
    "use the control button 1 (renamed 'EXP' by the study) to create a file in data "
    "directory that can be imported in Quenlor as notes";

// A string that the record owns (an older value, or another input declared on
// a record the host shares between inputs) would be lost once the record holds
// a value of another type: release it first.
void releaseString(InputRecord& input) {
  if (input.valueType == kStringType) input.setStringValue(nullptr);
}

void setValue(InputRecord& input, const InputDefinition& d, const char* text) {
  // Only string inputs use `text`; the others take their default from the definition.
  if (d.type == kStringType) {
    requireHeap(input.setStringValue(text));
    return;
  }
  releaseString(input);
  switch (d.type) {
    case kYesNoType:
      input.setYesNoValue(d.value);
      break;
    case kColorType:
      input.setColorValue(d.value);
      break;
    case kCustomListType:
      input.setListItems(d.listItems);
      input.setCustomListValue(d.value);
      break;
    // Every type not named above is stored as a reference of three zeros, so a new type with a
    // value of its own needs a case here.
    default:
      input.setReferenceValue(0, 0, 0);
      break;
  }
}

void declare(InputRecord& input, const InputDefinition& d, const char* name, const char* text) {
  requireHeap(assignHostString(input.name, name));
  setValue(input, d, text);
}

void declareFixedInputs(const StudyInterface& sc, const FixedInputs& in) {
  // A string_view must not be built from a null pointer, and the pattern below builds one from
  // this.
  const char* symbol = sc.chartSymbol != nullptr ? sc.chartSymbol : "";
  char text[kLineLimit + 1];
  for (const InputDefinition& d : kFixedInputs) {
    const char* value = d.text;
    if (d.source == StringDefault::kChartSymbol) value = symbol;
    if (d.source == StringDefault::kSymbolPattern) {
      formatPattern<kDefaultFileName>(text, std::string_view(symbol));
      value = text;
    }
    declare(*in[d.index], d, d.name, value);
  }
}

void declareLevelSlots(StudyInterface& sc) {
  char name[kLineLimit + 1];
  char text[kLineLimit + 1];
  for (std::int32_t j = 1; j <= kLevelSlotCount; ++j) {
    for (const InputDefinition& d : kSlotInputs) {
      formatPattern<kSlotNumbered>(name, std::string_view(d.name), j);
      if (d.text != nullptr) formatPattern<kSlotNumbered>(text, std::string_view(d.text), j);
      // An index in the slot table counts from the slot's title input: index 2 in slot 3 is input
      // titleInput(3) + 2.
      declare(sc.inputs.inputAt(LevelSlot::titleInput(j) + d.index), d, name,
              d.text != nullptr ? text : nullptr);
    }
  }
}

}  // namespace

void declareStudy(StudyInterface& sc, const FixedInputs& inputs) {
  requireHeap(assignHostString(sc.studyName, kStudyName));
  requireHeap(assignHostString(sc.descriptionText, kDescription));
  sc.firstZeroedOnDefaults = 0;
  sc.firstSetOnDefaults = 1;
  sc.secondZeroedOnDefaults = 0;
  sc.secondSetOnDefaults = 1;
  declareFixedInputs(sc, inputs);
  declareLevelSlots(sc);
}
