/*
 * Makes the study's defaults call in the simulated host and compares the input records it leaves
 * with fixed texts. describe turns one record into a line of name, type and value, and
 * describeInputs does that for a run of inputs, so a failed comparison shows which record differs.
 * The fixture gives the chart a symbol first; a test then prepares the host, makes the defaults
 * call and reads the records back. Inputs 0 to 11 are the fixed ones, and 29 level slots of three
 * inputs each follow from input 12.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

const char kDescription[] =
    "use the control button 1 (renamed 'EXP' by the study) to create a file in data "
    "directory that can be imported in Quenlor as notes";

// Read from the records as the host reads them; the module's own accessors stay out.
std::string textIn(const HostString& s) { return s.text != nullptr ? s.text : ""; }

std::string nameOf(const InputRecord& input) { return textIn(input.name); }

// Name, type and value of an input, as one comparable text.
std::string describe(const InputRecord& input) {
  // A string input has its text in secondValue and the ownership flag in firstValue, so both are
  // shown. A null pointer reads as <no text>, which keeps it apart from an empty text, shown as
  // two quotes. Other types show their three values as plain numbers, so white 0xFFFFFF is
  // "16777215 0 0".
  std::string value;
  if (input.valueType == kStringType) {
    value = input.secondValue.text != nullptr ? "\"" + std::string(input.secondValue.text) + "\""
                                              : "<no text>";
    value += input.firstValue.ownsText != 0 ? " owned" : " not owned";
  } else {
    value = std::to_string(input.firstValue.word) + " " + std::to_string(input.secondValue.word) +
            " " + std::to_string(input.thirdValue);
  }
  return nameOf(input) + " | " + std::to_string(input.valueType) + " | " + value;
}

std::vector<std::string> describeInputs(hostsim::Host& host, std::int32_t count) {
  std::vector<std::string> inputs;
  for (std::int32_t i = 0; i < count; ++i) inputs.push_back(describe(host.input(i)));
  return inputs;
}

class StudyInputsTest : public ::testing::Test {
 protected:
  // The symbol must be set before the defaults call, because the declared Symbol text and the
  // export file name are both built from it.
  StudyInputsTest() : host_(studyModule()) { host_.setSymbol(std::string("ESH7")); }

  hostsim::Host host_;
};

TEST_F(StudyInputsTest, DeclaresNameDescriptionAndHostSettings) {
  StudyInterface& sc = host_.study();
  // 0x5555 is neither 0 nor 1, so the checks below pass only if the defaults call really writes
  // all four fields.
  sc.firstZeroedOnDefaults = 0x5555;
  sc.firstSetOnDefaults = 0x5555;
  sc.secondZeroedOnDefaults = 0x5555;
  sc.secondSetOnDefaults = 0x5555;
  host_.defaultsCall();

  EXPECT_EQ(textIn(sc.studyName), "Export Quenlor");
  EXPECT_EQ(textIn(sc.descriptionText), kDescription);
  EXPECT_EQ(sc.firstZeroedOnDefaults, 0);
  EXPECT_EQ(sc.firstSetOnDefaults, 1);
  EXPECT_EQ(sc.secondZeroedOnDefaults, 0);
  EXPECT_EQ(sc.secondSetOnDefaults, 1);
  EXPECT_TRUE(host_.log().empty());
  EXPECT_TRUE(host_.menuAdds().empty());
}

TEST_F(StudyInputsTest, DeclaresTheFixedInputs) {
  host_.defaultsCall();

  // The position in this list is the input's index, so an input that moves fails the test even if
  // its record is right.
  const std::vector<std::string> expected{
      "Symbol | 26 | \"ESH7\" owned",
      "Export File Name (Data directory) | 26 | \"ESH7-ExportQuenlor.csv\" owned",
      "Foreground Text Color | 14 | 16777215 0 0",
      "Text Align | 22 | 0 0 0",
      "Charts with graph | 26 | <no text> owned",
      "Single Print High Suffix | 26 | \" UP\" owned",
      "Single Print Low Suffix | 26 | \" DOWN\" owned",
      "Single Print Text Fill | 26 | \"*\" owned",
      "Import Single Print | 5 | 1 0 0",
      "Import Line | 5 | 1 0 0",
      "Fill Single Print | 5 | 1 0 0",
      "Multilevel separator | 26 | \"/\" owned",
  };
  EXPECT_EQ(describeInputs(host_, 12), expected);
}

TEST_F(StudyInputsTest, DeclaresTwentyNineSlotsNumberedWithoutLeadingZeros) {
  host_.defaultsCall();

  struct Slot {
    std::int32_t firstInput;
    std::vector<std::string> inputs;
  };
  // Slot j starts at input 12 + 3 * (j - 1): slot 1 at 12, slot 10 at 12 + 27 = 39, slot 29 at 12
  // + 84 = 96. Slots 1 and 10 show the change from one digit to two.
  const Slot slots[] = {
      {12, {"Level No 1 | 26 | \"Title No 1\" owned", "Color No 1 | 14 | 16711935 0 0",
            "Value No 1 | 18 | 0 0 0"}},
      {39, {"Level No 10 | 26 | \"Title No 10\" owned", "Color No 10 | 14 | 16711935 0 0",
            "Value No 10 | 18 | 0 0 0"}},
      {96, {"Level No 29 | 26 | \"Title No 29\" owned", "Color No 29 | 14 | 16711935 0 0",
            "Value No 29 | 18 | 0 0 0"}},
  };
  for (const Slot& slot : slots) {
    for (std::int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(describe(host_.input(slot.firstInput + k)), slot.inputs[k]);
    }
  }
}

TEST(StudyInputsDeclaration, DeclaresNoSlotThirty) {
  // The 29 slots end at input 98. A host asked for 105 leaves room for inputs 99 to 104, where two
  // more slots would show up.
  hostsim::Host host(studyModule(), 105);
  host.defaultsCall();

  EXPECT_EQ(nameOf(host.input(98)), "Value No 29");
  for (std::int32_t i = 99; i < 105; ++i) {
    EXPECT_EQ(nameOf(host.input(i)), "") << "input " << i;
    EXPECT_EQ(host.input(i).valueType, 0) << "input " << i;
  }
}

TEST_F(StudyInputsTest, ChartWithoutSymbolGivesNoSymbolTextAndABareFileName) {
  // A missing symbol and an empty one must give the same result. The second round runs on the host
  // that the first has already declared.
  for (const std::optional<std::string>& symbol : {std::optional<std::string>(),
                                                   std::optional<std::string>("")}) {
    host_.setSymbol(symbol);
    host_.defaultsCall();

    EXPECT_EQ(host_.input(kSymbolInput).valueType, kStringType);
    EXPECT_EQ(host_.input(kSymbolInput).secondValue.text, nullptr);
    EXPECT_STREQ(host_.input(kFileNameInput).secondValue.text, "-ExportQuenlor.csv");
  }
}

TEST_F(StudyInputsTest, TextAlignItemsGoToTheListCallbackOnly) {
  host_.defaultsCall();
  EXPECT_EQ(host_.listItems(), std::vector<std::string>{"left;center;right"});
}

TEST_F(StudyInputsTest, TextAlignWithoutListCallbackIsStillDeclared) {
  host_.input(kTextAlignInput).listCallback = nullptr;
  host_.defaultsCall();

  EXPECT_TRUE(host_.listItems().empty());
  EXPECT_EQ(describe(host_.input(kTextAlignInput)), "Text Align | 22 | 0 0 0");
}

TEST_F(StudyInputsTest, ChartsWithGraphStartsWithoutText) {
  // The text is set before the call, so a null pointer afterwards shows that the defaults call
  // cleared it.
  host_.setString(kChartsWithGraphInput, "2,5");
  host_.defaultsCall();

  EXPECT_EQ(host_.input(kChartsWithGraphInput).valueType, kStringType);
  EXPECT_EQ(host_.input(kChartsWithGraphInput).secondValue.text, nullptr);
}

// What the user changed is reset; what the first call stored is released
// (a leak shows under the sanitizers).
TEST_F(StudyInputsTest, SecondDefaultsCallResetsEveryInput) {
  host_.defaultsCall();
  const std::vector<std::string> declared = describeInputs(host_, 99);

  host_.setString(kSymbolInput, "NQM7");
  host_.setString(kFileNameInput, "mine.csv");
  host_.setColor(kForegroundColorInput, 0x123456);
  host_.setCustomList(kTextAlignInput, 2, "right");
  host_.setString(kChartsWithGraphInput, "2,5");
  host_.setYesNo(kImportSinglePrintInput, false);
  host_.setYesNo(kFillSinglePrintInput, false);
  host_.setString(kSeparatorInput, " + ");
  host_.setString(12, "Pivot");
  host_.setColor(13, 0x0000FF);
  host_.setReference(14, 3, 4, 5);
  // Null texts, here and for the high suffix below, check that the second call also fills in a
  // default where no text is left.
  host_.setString(39, nullptr);
  host_.setReference(98, 1, 2, 59);
  hostsim::hostAssign(host_.input(50).name, "renamed");
  host_.setRawValue(60, 9, 7, 7, 7);  // a value type of another kind
  host_.setString(kHighSuffixInput, nullptr);
  host_.defaultsCall();

  EXPECT_EQ(describeInputs(host_, 99), declared);
  // Each defaults call hands the list items over once, so two calls give two entries.
  EXPECT_EQ(host_.listItems().size(), 2u);
}

}  // namespace
}  // namespace eqtest
