#include "module/inputs.h"

#include "text/heap_allocator.h"
#include "text/owned_string.h"
#include "levels/slot_levels.h"

namespace {

const char kDescription[] =
    "use the control button 1 (renamed 'EXP' by the study) to create a file in data "
    "directory that can be imported in Quenlor as notes";

constexpr std::int32_t kWhite = 0xffffff;
constexpr std::int32_t kMagenta = 0xff00ff;

void setName(InputRecord& input, const char* name) {
  requireHeap(assignHostString(input.name, name));
}

void declareString(InputRecord& input, const char* name, const char* text) {
  setName(input, name);
  requireHeap(input.setStringValue(text));
}

// A string the record owns (an older value, or another input declared on a
// record the host shares between inputs) would be lost once the record holds
// a value of another type: release it first.
void declareNonString(InputRecord& input, const char* name) {
  setName(input, name);
  if (input.valueType == kStringType) input.setStringValue(nullptr);
}

void declareYesNo(InputRecord& input, const char* name) {
  declareNonString(input, name);
  input.setYesNoValue(1);
}

void declareColor(InputRecord& input, const char* name, std::int32_t color) {
  declareNonString(input, name);
  input.setColorValue(color);
}

void declareFixedInputs(const StudyInterface& sc, const FixedInputs& in) {
  const char* symbol = sc.chartSymbol != nullptr ? sc.chartSymbol : "";
  OwnedString fileName;
  fileName.format("%s-ExportQuenlor.csv", symbol);

  declareString(*in[kSymbolInput], "Symbol", symbol);
  declareString(*in[kFileNameInput], "Export File Name (Data directory)", fileName.text());
  declareColor(*in[kForegroundColorInput], "Foreground Text Color", kWhite);
  declareNonString(*in[kTextAlignInput], "Text Align");
  in[kTextAlignInput]->setListItems("left;center;right");
  in[kTextAlignInput]->setCustomListValue(0);
  declareString(*in[kChartsWithGraphInput], "Charts with graph", nullptr);
  declareString(*in[kHighSuffixInput], "Single Print High Suffix", " UP");
  declareString(*in[kLowSuffixInput], "Single Print Low Suffix", " DOWN");
  declareString(*in[kTextFillInput], "Single Print Text Fill", "*");
  declareYesNo(*in[kImportSinglePrintInput], "Import Single Print");
  declareYesNo(*in[kImportLineInput], "Import Line");
  declareYesNo(*in[kFillSinglePrintInput], "Fill Single Print");
  declareString(*in[kSeparatorInput], "Multilevel separator", "/");
}

void declareLevelSlots(StudyInterface& sc) {
  OwnedString name;
  OwnedString title;
  for (std::int32_t j = 1; j <= kLevelSlotCount; ++j) {
    declareString(sc.inputs.inputAt(LevelSlot::titleInput(j)), name.format("Level No %i", j),
                  title.format("Title No %i", j));
    declareColor(sc.inputs.inputAt(LevelSlot::colorInput(j)), name.format("Color No %i", j),
                 kMagenta);
    InputRecord& reference = sc.inputs.inputAt(LevelSlot::referenceInput(j));
    declareNonString(reference, name.format("Value No %i", j));
    reference.setReferenceValue(0, 0, 0);
  }
}

}  // namespace

void declareStudy(StudyInterface& sc, const FixedInputs& inputs) {
  requireHeap(assignHostString(sc.studyName, kStudyName));
  requireHeap(assignHostString(sc.descriptionText, kDescription));
  sc.setting16 = 0;
  sc.setting20 = 1;
  sc.setting1312 = 0;
  sc.setting4964 = 1;
  declareFixedInputs(sc, inputs);
  declareLevelSlots(sc);
}
