/*
 * Carries a parsed scenario into the simulated host. setUpChart writes chart settings, subgraph
 * values and drawings and never looks at the inputs; the other public functions read the input
 * records, so the study must have declared its inputs before they run. applyInputChanges takes
 * each change through findInput to an index, then through applyChange to the setter for the
 * declared value type, which checks the value before the host gets it. Bad input ends in fail,
 * which throws a ScenarioError that starts with the field's place in the file.
 */
#include "hostsim/scenario_setup.h"

#include <set>

#include "host/input_record.h"
#include "hostsim/nearest_name.h"

namespace hostsim {

namespace {

[[noreturn]] void fail(const InputChange& change, const std::string& problem) {
  throw ScenarioError(change.field + ": " + problem);
}

// An input without a name reads as an empty string, because building a std::string from a null
// pointer is undefined.
std::string nameOf(Host& host, std::int32_t index) {
  const char* name = host.input(index).name.text;
  return name != nullptr ? name : "";
}

// A numeric key is taken as an index and never tried as a name, so an input whose name is all
// digits is reached by its index.
std::int32_t findInput(Host& host, const InputChange& change) {
  const std::int32_t count = host.study().inputs.size;
  if (change.index) {
    // Valid indices end at count - 1: with 12 inputs, 11 passes and 12 is refused.
    if (*change.index >= count) {
      fail(change,
           "no input has this index (the study has inputs 0 to " + std::to_string(count - 1) + ")");
    }
    return *change.index;
  }
  // The first input of that name wins; a later one with the same name can be changed only by its
  // index.
  if (const std::optional<std::int32_t> index = inputNamed(host, change.name)) return *index;
  std::vector<std::string> names;
  for (std::int32_t index = 0; index < count; ++index) names.push_back(nameOf(host, index));
  fail(change, "no input has this name" + didYouMean(change.name, names, true) +
                   " (names are written as the study shows them, like \"Level No 1\", or give "
                   "the input's index)");
}

// Always throws, so the setters go on to use the checked value after calling it without an else
// branch.
[[noreturn]] void failType(Host& host, const InputChange& change, std::int32_t index,
                           const char* kind, const std::string& expected) {
  fail(change, "input " + std::to_string(index) + " \"" + nameOf(host, index) + "\" is a " + kind +
                   " input: " + expected + ", got " + change.shown);
}

void setString(Host& host, const InputChange& change, std::int32_t index) {
  // A null in the file reaches the host as a null pointer, while "" goes in as an empty text;
  // inputText keeps the two apart as well.
  if (std::holds_alternative<NoText>(change.value)) return host.setString(index, nullptr);
  const auto* text = std::get_if<std::string>(&change.value);
  if (text == nullptr)
    failType(host, change, index, "text", "expected a text, or null for no text");
  host.setString(index, text->c_str());
}

void setColor(Host& host, const InputChange& change, std::int32_t index) {
  const std::optional<std::int32_t> color = colorOf(change.value);
  if (!color) failType(host, change, index, "colour", kColorExpected);
  host.setColor(index, *color);
}

// The words must match exactly: "Yes", 1 and "true" are refused.
void setYesNo(Host& host, const InputChange& change, std::int32_t index) {
  const auto* flag = std::get_if<bool>(&change.value);
  const auto* text = std::get_if<std::string>(&change.value);
  if (flag != nullptr) return host.setYesNo(index, *flag);
  if (text != nullptr && (*text == "yes" || *text == "no"))
    return host.setYesNo(index, *text == "yes");
  failType(host, change, index, "yes/no", "expected true, false, \"yes\" or \"no\"");
}

// The host takes an item's position, not its text: with items "A", "B", "C" the value "B" chooses
// item 1. If two items read the same, the first is chosen.
void setChoice(Host& host, const InputChange& change, std::int32_t index) {
  const std::vector<std::string> choices = host.listChoices(index);
  std::string expected =
      choices.empty() ? "the study announced no items for it" : "expected one of";
  for (const std::string& choice : choices) expected += " \"" + choice + "\"";
  const auto* text = std::get_if<std::string>(&change.value);
  // A value that is not a text skips the loop and ends in the same refusal as an unknown item.
  for (std::size_t item = 0; text != nullptr && item < choices.size(); ++item) {
    if (choices[item] == *text) return host.chooseListItem(index, static_cast<std::int32_t>(item));
  }
  failType(host, change, index, "list", expected);
}

void setReference(Host& host, const InputChange& change, std::int32_t index) {
  const auto* reference = std::get_if<ReferenceValue>(&change.value);
  if (reference == nullptr) {
    failType(host, change, index, "reference",
             "expected {\"chart\": number, \"study\": number, \"subgraph\": number}");
  }
  host.setReference(index, reference->chart, reference->study, reference->subgraph);
}

// The declared type picks the setter, not the type of the value in the file: "yes" stays a text
// for a string input and becomes a flag for a yes/no input.
void applyChange(Host& host, const InputChange& change, std::int32_t index) {
  switch (host.input(index).valueType) {
    case kStringType:
      return setString(host, change, index);
    case kColorType:
      return setColor(host, change, index);
    case kYesNoType:
      return setYesNo(host, change, index);
    case kCustomListType:
      return setChoice(host, change, index);
    case kReferenceType:
      return setReference(host, change, index);
    default:
      fail(change, "input " + std::to_string(index) + " has value type " +
                       std::to_string(host.input(index).valueType) +
                       ", which a scenario cannot set");
  }
}

}  // namespace

std::optional<std::int32_t> inputNamed(Host& host, const std::string& name) {
  for (std::int32_t index = 0; index < host.study().inputs.size; ++index) {
    if (nameOf(host, index) == name) return index;
  }
  return std::nullopt;
}

void setUpChart(Host& host, const Scenario& scenario) {
  const ChartSettings& chart = scenario.chart;
  host.setSymbol(chart.symbol);
  host.setChartNumber(chart.number);
  host.setTickSize(chart.tickSize);
  host.setValueFormat(chart.valueFormat);
  // The values are copied into a local Subgraph and only that copy is moved, so the scenario stays
  // intact.
  for (const SubgraphValues& subgraph : scenario.subgraphs) {
    Subgraph data;
    data.values = subgraph.values;
    host.setSubgraph(subgraph.key.chart, subgraph.key.study, subgraph.key.subgraph,
                     std::move(data));
  }
  for (const ScenarioDrawing& drawing : scenario.drawings) {
    host.addDrawing(drawing.chart, drawing.type, drawing.drawing);
  }
}

void showDeclaredChoices(Host& host) {
  for (std::int32_t index = 0; index < host.study().inputs.size; ++index) {
    const InputRecord& record = host.input(index);
    if (record.valueType == kCustomListType) host.chooseListItem(index, record.firstValue.word);
  }
}

// Changes are made one by one in file order, each checked just before it is made.
void applyInputChanges(Host& host, const Scenario& scenario) {
  std::set<std::int32_t> changed;
  for (const InputChange& change : scenario.inputs) {
    const std::int32_t index = findInput(host, change);
    // The set holds resolved indices, not keys, so an input given by name and again by index is
    // caught: if "Symbol" is input 3, the keys "Symbol" and "3" clash. The test comes before
    // applyChange, so the first value stays.
    if (!changed.insert(index).second) {
      fail(change, "input " + std::to_string(index) + " \"" + nameOf(host, index) +
                       "\" is set a second time");
    }
    applyChange(host, change, index);
  }
}

}  // namespace hostsim
