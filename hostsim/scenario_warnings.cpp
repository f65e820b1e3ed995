/*
 * Looks at three text inputs of the study in the simulated host and returns sentences about values
 * that were probably not meant. inputText finds an input by name and gives its text in UTF-8, or
 * none, in which case that check is skipped. inputWarnings collects the results in a fixed order:
 * symbol, file name, chart list.
 */
#include "hostsim/scenario_warnings.h"

#include <cstdlib>
#include <limits>

#include "host/input_record.h"
#include "hostsim/scenario_setup.h"
#include "hostsim/windows_file_name.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

// Found by the names the study declares, which its users see and scenarios use.
const char kSymbolInput[] = "Symbol";
const char kFileNameInput[] = "Export File Name (Data directory)";
const char kChartListInput[] = "Charts with graph";

// Only asked of an input that inputText found.
std::string inputLabel(Host& host, const char* name) {
  return "input " + std::to_string(inputNamed(host, name).value_or(-1)) + " \"" + name + "\"";
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Accepts digits with blanks around them, and nothing else: " 12 " passes; "1 2", "-3" and a piece
// of blanks do not. The size of the number is not checked.
bool isPlainNumber(const std::string& piece) {
  std::size_t at = 0;
  while (at < piece.size() && isBlank(piece[at])) ++at;
  const std::size_t digits = at;
  while (at < piece.size() && piece[at] >= '0' && piece[at] <= '9') ++at;
  const bool anyDigit = at > digits;
  while (at < piece.size() && isBlank(piece[at])) ++at;
  return anyDigit && at == piece.size();
}

// What a C reader of leading digits makes of the piece, clamped to 32 bits.
long long leadingNumber(const std::string& piece) {
  // strtoll skips leading white space, takes a sign and stops at the first other character, giving
  // 0 without digits: "3-5" gives 3, "abc" gives 0. Numbers past 64 bits stop at the limits of
  // long long, which the clamp then narrows.
  const long long number = std::strtoll(piece.c_str(), nullptr, 10);
  const long long lowest = std::numeric_limits<std::int32_t>::min();
  const long long highest = std::numeric_limits<std::int32_t>::max();
  return number < lowest ? lowest : number > highest ? highest : number;
}

void warnChartList(Host& host, std::vector<std::string>& warnings) {
  const std::optional<std::string> list = inputText(host, kChartListInput);
  if (!list) return;
  std::size_t start = 0;
  // At the last piece end is npos, so substr runs to the end of the text and the loop stops.
  // "1,,3-5" gives "1", "" and "3-5", and only the last is warned about.
  for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
    end = list->find(',', start);
    const std::string piece = list->substr(start, end - start);
    if (piece.empty() || isPlainNumber(piece)) continue;
    warnings.push_back(inputLabel(host, kChartListInput) + ": \"" + piece +
                       "\" is not a plain chart number; the study reads it as chart " +
                       std::to_string(leadingNumber(piece)) + " (chart numbers are separated by commas)");
  }
}

void warnFileName(Host& host, std::vector<std::string>& warnings) {
  const std::optional<std::string> name = inputText(host, kFileNameInput);
  if (!name) return;
  if (name->empty()) {
    warnings.push_back(inputLabel(host, kFileNameInput) + " is empty: the study cannot create a file");
    return;
  }
#if !defined(_WIN32)
  if (const std::optional<std::string> reason = windowsRefusal(*name)) {
    warnings.push_back(inputLabel(host, kFileNameInput) + ": Windows would refuse \"" + *name +
                       "\": " + *reason);
  }
#endif
}

}  // namespace

std::optional<std::string> inputText(Host& host, const std::string& name) {
  const std::optional<std::int32_t> index = inputNamed(host, name);
  if (!index) return std::nullopt;
  const InputRecord& record = host.input(*index);
  // The type is tested first, so that the text pointer is read only for a string input.
  if (record.valueType != kStringType || record.secondValue.text == nullptr) return std::nullopt;
  return platform::fromAnsiCodePage(record.secondValue.text);
}

std::vector<std::string> inputWarnings(Host& host) {
  std::vector<std::string> warnings;
  const std::optional<std::string> symbol = inputText(host, kSymbolInput);
  // An input that does not exist gives no warning; one that exists with an empty text does.
  if (symbol && symbol->empty()) {
    warnings.push_back(inputLabel(host, kSymbolInput) + " is empty: every row gets an empty symbol");
  }
  warnFileName(host, warnings);
  warnChartList(host, warnings);
  return warnings;
}

}  // namespace hostsim
