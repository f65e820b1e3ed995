/*
 * Lists a study's inputs with their defaults, either as an aligned table or as JSON. Both forms
 * start from shownInputs, which walks the host's inputs by index and lets describeValue choose the
 * reading of each record by its value type. Every input carries its default twice: as data for the
 * JSON and as text for the table. Only the table passes its texts through consoleText; the JSON
 * keeps them as read.
 */
#include "hostsim/input_listing.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "host/input_record.h"
#include "notes_page/console_text.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

using Json = nlohmann::ordered_json;

struct ShownInput {
  std::int32_t index;
  std::string name;
  std::string type;
  Json value;  // the default as data
  std::string shown;  // the default as the table writes it
};

// The red byte is the lowest one, so the bytes are taken from the low end up: 33023 is 0x0080FF
// and gives "#ff8000". Bits above the third byte are ignored. The buffer holds the seven
// characters and the closing null.
std::string colorText(std::int32_t color) {
  const auto bgr = static_cast<std::uint32_t>(color);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF,
                (bgr >> 16) & 0xFF);
  return text;
}

std::string textOf(const char* text) { return text != nullptr ? platform::fromAnsiCodePage(text) : ""; }

// A missing text stays apart from an empty one: null and "(no text)" against "" in both forms.
void describeString(const InputRecord& record, ShownInput& input) {
  input.type = "text";
  if (record.secondValue.text == nullptr) {
    input.value = nullptr;
    input.shown = "(no text)";
    return;
  }
  input.value = textOf(record.secondValue.text);
  // Dumping the JSON string adds the quotes and escapes line breaks, which keeps the table at one
  // line per input. Bytes that are not UTF-8 are replaced, where a strict dump would throw.
  input.shown = input.value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The choices come from the host by input.index, so the index must be set before this is called.
// With "Left" chosen from Left and Right the table shows "Left (of Left Right)".
void describeList(Host& host, const InputRecord& record, ShownInput& input) {
  input.type = "list";
  input.value = {{"chosen", textOf(record.selectedItemText)}, {"items", host.listChoices(input.index)}};
  input.shown = textOf(record.selectedItemText) + " (of";
  for (const std::string& item : host.listChoices(input.index)) input.shown += " " + item;
  input.shown += ")";
}

void describeValue(Host& host, const InputRecord& record, ShownInput& input) {
  switch (record.valueType) {
    case kStringType:
      return describeString(record, input);
    case kColorType:
      input.type = "colour";
      input.value = colorText(record.firstValue.word);
      input.shown = colorText(record.firstValue.word);
      return;
    case kYesNoType:
      input.type = "yes/no";
      input.value = record.firstValue.word != 0;
      input.shown = record.firstValue.word != 0 ? "yes" : "no";
      return;
    case kCustomListType:
      return describeList(host, record, input);
    case kReferenceType:
      input.type = "reference";
      input.value = {{"chart", record.firstValue.word},
                     {"study", record.secondValue.word},
                     {"subgraph", record.thirdValue}};
      input.shown = "chart " + std::to_string(record.firstValue.word) + ", study " +
                    std::to_string(record.secondValue.word) + ", subgraph " +
                    std::to_string(record.thirdValue);
      return;
    default:
      // A type with no case here is named by its number; its value stays null and its shown text
      // empty, as shownInputs set them.
      input.type = "type " + std::to_string(record.valueType);
  }
}

std::vector<ShownInput> shownInputs(Host& host) {
  std::vector<ShownInput> inputs;
  for (std::int32_t index = 0; index < host.study().inputs.size; ++index) {
    const InputRecord& record = host.input(index);
    ShownInput input{index, textOf(record.name.text), "", nullptr, ""};
    describeValue(host, record, input);
    inputs.push_back(std::move(input));
  }
  return inputs;
}

}  // namespace

void printInputs(Host& host, std::ostream& out) {
  std::vector<ShownInput> inputs = shownInputs(host);
  // Has to come before the widths are measured, since consoleText may change a text's length.
  for (ShownInput& input : inputs) {
    input.name = consoleText(input.name);
    input.shown = consoleText(input.shown);
  }
  // Starts at 4, the length of the heading "name", so that short names do not make the column
  // narrower than its heading.
  std::size_t nameWidth = 4;
  for (const ShownInput& input : inputs) nameWidth = std::max(nameWidth, input.name.size());
  out << std::left << std::setw(7) << "index" << std::setw(static_cast<int>(nameWidth) + 2)
      << "name" << std::setw(11) << "type" << "default\n";
  for (const ShownInput& input : inputs) {
    // Five places for the index and two spaces make up the seven of the "index" heading.
    out << std::right << std::setw(5) << input.index << "  " << std::left
        << std::setw(static_cast<int>(nameWidth) + 2) << input.name << std::setw(11) << input.type
        << input.shown << '\n';
  }
}

std::string inputsJson(Host& host) {
  Json list = Json::array();
  for (const ShownInput& input : shownInputs(host)) {
    list.push_back({{"index", input.index},
                    {"name", input.name},
                    {"type", input.type},
                    {"default", input.value}});
  }
  return list.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace hostsim
