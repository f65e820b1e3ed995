/*
 * Turns JSON text into a Scenario and throws ScenarioError at the first thing it cannot accept.
 * Text comes through one size-bounded loop from a file or a stream, is parsed while ShapeCheck
 * watches for repeated keys, depth and number of values, and is then read section by section. The
 * readers take a JSON value together with its path in the file, so that a refusal can name the
 * place. They test a value's type before converting it, and readScenario finally puts the source's
 * name before the message.
 */
#include "hostsim/scenario.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "hostsim/nearest_name.h"
#include "notes_page/console_text.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

// 16777215 is 0xFFFFFF, the upper bound that colorOf tests; the text and that test must change
// together.
const char kColorExpected[] = "expected a colour \"#rrggbb\" or a number from 0 to 16777215";

namespace {

// Keeps the file's order, so that messages and input changes follow it.
using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const std::string& field, const std::string& problem) {
  throw ScenarioError(field + ": " + problem);
}

// As JSON writes it, and DEL and the C1 controls, which JSON may leave raw,
// escaped as well: a refusal holds no control character.
std::string jsonWritten(const Json& value) {
  // dump() throws on text that is not UTF-8, but the strings that arrive here went through the
  // parser, which refuses such bytes.
  const std::string text = value.dump();
  std::string written;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F)) {
      const unsigned codePoint = c == 0x7F ? c : next;
      written += "\\u00";
      written += "0123456789abcdef"[codePoint >> 4];
      written += "0123456789abcdef"[codePoint & 0xF];
      // The second byte is already in the escape; without the skip it would be copied as a stray
      // byte.
      if (c == 0xC2) ++i;
    } else {
      written += text[i];
    }
  }
  return written;
}

// Shortens a value for a message. The whole value is written out first, so the cost grows with its
// size, not with the length shown.
std::string shown(const Json& value) {
  std::string text = jsonWritten(value);
  // Counted in bytes. text[cut] is the first byte dropped; while it is a continuation byte
  // (10xxxxxx) the cut moves back to that character's first byte, so slightly fewer than 60 bytes
  // may remain.
  std::size_t cut = 60;
  if (text.size() <= cut) return text;
  // Not inside a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

[[noreturn]] void failExpected(const std::string& field, const std::string& expected,
                               const Json& value) {
  fail(field, expected + ", got " + shown(value));
}

// As JSON writes it, so that a key with a line break stays on one line.
std::string quoted(const std::string& key) { return "[" + jsonWritten(Json(key)) + "]"; }

void requireObject(const Json& value, const std::string& field) {
  if (!value.is_object()) failExpected(field, "expected an object {...}", value);
}

void requireList(const Json& value, const std::string& field) {
  if (!value.is_array()) failExpected(field, "expected a list [...]", value);
}

// ASCII letters only: a key with a digit, a blank or an underscore is shown in brackets and quotes
// instead of after a dot.
bool isIdentifier(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// How messages name a member: chart.symbol, inputs["Symbol"], drawings["2"],
// ["\n"] at the top.
std::string memberField(const std::string& parent, const std::string& key) {
  // Keys under inputs are free names, so they are quoted even when they are plain words.
  if (!isIdentifier(key) || parent == "inputs") return parent + quoted(key);
  return parent.empty() ? key : parent + "." + key;
}

// Stops at the first unknown key in file order. Callers make sure that the value is an object
// first, since items() also walks lists and single values.
void rejectUnknownFields(const Json& object, const std::string& field,
                         std::initializer_list<const char*> known) {
  const std::vector<std::string> names(known.begin(), known.end());
  for (const auto& [key, value] : object.items()) {
    if (std::find(names.begin(), names.end(), key) != names.end()) continue;
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    fail(memberField(field, key),
         "unknown field" + didYouMean(key, names, true) + " (expected one of: " + list + ")");
  }
}

// The pointer leads into the parsed tree and is good only as long as that lives. A key given as
// null yields a pointer to a JSON null, not nullptr, so null is not the same as leaving the key
// out.
const Json* member(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() ? &*found : nullptr;
}

const Json& required(const Json& object, const char* key, const std::string& field,
                     const std::string& expected) {
  const Json* value = member(object, key);
  if (value == nullptr) fail(field + "." + key, "missing, " + expected);
  return *value;
}

// Both bounds must lie within 32 bits and highest must not be negative, or the casts below would
// change the number. A number written as 2.0 is a float to the parser and is refused.
std::int32_t readInt(const Json& value, const std::string& field, std::int64_t lowest,
                     std::int64_t highest) {
  const std::string expected =
      "expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  if (!value.is_number_integer()) failExpected(field, expected, value);
  // Tested before the conversion to a signed number: 18446744073709551615 would otherwise turn
  // into -1 and could pass the range check.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) {
    failExpected(field, expected, value);
  }
  const auto number = value.get<std::int64_t>();
  if (number < lowest || number > highest) failExpected(field, expected, value);
  return static_cast<std::int32_t>(number);
}

// Held in 64 bits, so that wider numbers are compared with them before anything is narrowed.
constexpr std::int64_t kInt32Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Highest = std::numeric_limits<std::int32_t>::max();

std::int32_t readAnyInt(const Json& value, const std::string& field) {
  return readInt(value, field, kInt32Lowest, kInt32Highest);
}

// Decimal digits, with a leading "-" where allowed, that fit 32 bits.
std::optional<std::int32_t> wholeNumberText(const std::string& text, bool signAllowed) {
  const std::size_t start = signAllowed && !text.empty() && text[0] == '-' ? 1 : 0;
  // Refuses an empty text and a lone "-". With at most ten digits std::stoll cannot overflow and
  // throw. Leading zeros count as digits: "007" gives 7, but eleven digits are refused whatever
  // their value.
  if (text.size() == start || text.size() - start > 10) return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const long long number = std::stoll(text);
  // Ten digits can still be too large, as in 4294967295.
  if (number < kInt32Lowest || number > kInt32Highest) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// A 32-bit float, as the host keeps prices and values.
float readFloat(const Json& value, const std::string& field) {
  if (!value.is_number()) failExpected(field, "expected a number", value);
  const double number = value.get<double>();
  // Written as a negated <= so that NaN would fail too. A double such as 1e39 has no 32-bit float,
  // and converting it would be undefined.
  if (!(std::fabs(number) <= FLT_MAX))
    failExpected(field, "expected a number within the 32-bit float range", value);
  return static_cast<float>(number);
}

// A text as the host hands it to the module: in the code page its ANSI calls read.
std::string hostText(const Json& value, const std::string& field) {
  // get<std::string>() throws for any other type, so callers check for a string first.
  std::optional<std::string> text = platform::toAnsiCodePage(value.get<std::string>());
  if (!text) failExpected(field, "expected a text that the system's ANSI code page can hold", value);
  return *text;
}

// Keeps null and "" apart: null gives no text at all, "" gives a text of length zero.
std::optional<std::string> readOptionalText(const Json& value, const std::string& field) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) failExpected(field, "expected a text, or null for no text", value);
  return hostText(value, field);
}

// Leaves unknown keys to the caller, because a subgraphs entry has "values" beside these three
// while an input's reference has not. The braces evaluate from left to right, so a missing chart
// is reported before a missing study.
ReferenceValue readReferenceFields(const Json& value, const std::string& field) {
  const std::string expectedInt = "expected a whole number";
  return ReferenceValue{
      readAnyInt(required(value, "chart", field, expectedInt), field + ".chart"),
      readAnyInt(required(value, "study", field, expectedInt), field + ".study"),
      readInt(required(value, "subgraph", field, "expected a whole number from 0 to 59"),
              field + ".subgraph", 0, 59)};
}

ReferenceValue readReference(const Json& value, const std::string& field) {
  rejectUnknownFields(value, field, {"chart", "study", "subgraph"});
  return readReferenceFields(value, field);
}

// Keeps the JSON type in the variant, so that true stays apart from 1 and 2.0 apart from 2. The
// type the input declares is not known here.
InputValue readValue(const Json& value, const std::string& field) {
  switch (value.type()) {
    case Json::value_t::null:
      return NoText{};
    case Json::value_t::string:
      return hostText(value, field);
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
      // 2147483647 * 2 + 1 is 4294967295, the largest unsigned 32-bit number. The comparison is
      // unsigned, so a number too large for int64_t is refused before the conversion below.
      if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kInt32Highest) * 2 + 1) {
        failExpected(field, "expected a number of at most 32 bits", value);
      }
      return value.get<std::int64_t>();
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::object:
      return readReference(value, field);
    default:
      // A list is the one kind of parsed value that gets here.
      failExpected(field, "expected a single value, not a list", value);
  }
}

ChartSettings readChart(const Json& value) {
  const std::string field = "chart";
  requireObject(value, field);
  rejectUnknownFields(value, field,
                      {"number", "symbol", "tickSize", "valueFormat", "currentBarIndex"});
  // Starts from the defaults in ChartSettings; a key left out keeps its default.
  ChartSettings chart;
  if (const Json* v = member(value, "number")) chart.number = readAnyInt(*v, field + ".number");
  if (const Json* v = member(value, "symbol"))
    chart.symbol = readOptionalText(*v, field + ".symbol");
  if (const Json* v = member(value, "tickSize")) {
    chart.tickSize = readFloat(*v, field + ".tickSize");
    // Tested after the conversion to float: 1e-60 is above 0 as a double but becomes 0 as a float,
    // and is refused here.
    if (!(chart.tickSize > 0))
      failExpected(field + ".tickSize", "expected a tick size above 0", *v);
  }
  if (const Json* v = member(value, "valueFormat")) {
    chart.valueFormat = readInt(*v, field + ".valueFormat", 0, 15);
  }
  if (const Json* v = member(value, "currentBarIndex")) {
    chart.currentBarIndex = readInt(*v, field + ".currentBarIndex", 0, kInt32Highest);
  }
  return chart;
}

std::vector<InputChange> readInputs(const Json& value) {
  requireObject(value, "inputs");
  std::vector<InputChange> changes;
  for (const auto& [key, entry] : value.items()) {
    const std::string field = "inputs" + quoted(key);
    if (key.empty()) fail(field, "expected an input's name or index as the key");
    // The key is always kept as the name, and also becomes an index when it is all digits and fits
    // 32 bits. "3" has index 3; "-3" and "3a" have none and can only be names.
    changes.push_back(InputChange{field, wholeNumberText(key, false), key, readValue(entry, field),
                                  shown(entry)});
  }
  return changes;
}

bool sameKey(const ReferenceValue& a, const ReferenceValue& b) {
  return a.chart == b.chart && a.study == b.study && a.subgraph == b.subgraph;
}

std::vector<SubgraphValues> readSubgraphs(const Json& value) {
  requireList(value, "subgraphs");
  std::vector<SubgraphValues> subgraphs;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string field = "subgraphs[" + std::to_string(i) + "]";
    const Json& entry = value[i];
    requireObject(entry, field);
    rejectUnknownFields(entry, field, {"chart", "study", "subgraph", "values"});
    // The list starts empty and is filled below, once "values" is known to be a list.
    SubgraphValues subgraph{readReferenceFields(entry, field), {}};
    const Json& values = required(entry, "values", field, "expected a list of numbers");
    requireList(values, field + ".values");
    for (std::size_t v = 0; v < values.size(); ++v) {
      subgraph.values.push_back(readFloat(values[v], field + ".values[" + std::to_string(v) + "]"));
    }
    // Entries of a list have no keys of their own, so ShapeCheck cannot see that two of them mean
    // the same subgraph. Each new entry is compared with all earlier ones, which takes quadratic
    // time in the number of entries.
    for (const SubgraphValues& earlier : subgraphs) {
      if (sameKey(earlier.key, subgraph.key))
        fail(field, "this chart, study and subgraph is given twice");
    }
    subgraphs.push_back(std::move(subgraph));
  }
  return subgraphs;
}

// No "color" gives 0, which is black. A null is not the same: it becomes NoText, for which colorOf
// has no colour, and is refused. A list is refused earlier, by readValue with its own message.
std::int32_t readDrawingColor(const Json& entry, const std::string& field) {
  const Json* value = member(entry, "color");
  if (value == nullptr) return 0;
  const std::optional<std::int32_t> color = colorOf(readValue(*value, field + ".color"));
  if (!color) failExpected(field + ".color", kColorExpected, *value);
  return *color;
}

Drawing readDrawing(const Json& entry, const std::string& field, DrawingType type) {
  requireObject(entry, field);
  Drawing drawing;
  // A rectangle takes "prices" with exactly two numbers, kept in the order given; a line or ray
  // takes a single "price" and leaves secondPrice as Drawing sets it. Using the other form's key
  // is reported as an unknown field.
  if (type == kRectangleDrawing) {
    rejectUnknownFields(entry, field, {"prices", "color", "text"});
    const std::string expected = "expected two prices [first, second]";
    const Json& prices = required(entry, "prices", field, expected);
    if (!prices.is_array() || prices.size() != 2) failExpected(field + ".prices", expected, prices);
    drawing.firstPrice = readFloat(prices[0], field + ".prices[0]");
    drawing.secondPrice = readFloat(prices[1], field + ".prices[1]");
  } else {
    rejectUnknownFields(entry, field, {"price", "color", "text"});
    drawing.firstPrice =
        readFloat(required(entry, "price", field, "expected a number"), field + ".price");
  }
  drawing.color = readDrawingColor(entry, field);
  if (const Json* text = member(entry, "text")) {
    // Here null and a missing text come to the same, unlike for the chart's symbol.
    drawing.text = readOptionalText(*text, field + ".text").value_or("");
  }
  return drawing;
}

std::int32_t readChartNumberKey(const std::string& key, const std::string& field) {
  // Unlike an input's index, a chart number may be negative, so "-2" is a valid key.
  const std::optional<std::int32_t> chart = wholeNumberText(key, true);
  if (!chart) fail(field, "expected a chart number as the key, like \"2\"");
  return *chart;
}

std::vector<ScenarioDrawing> readDrawings(const Json& value) {
  requireObject(value, "drawings");
  struct Kind {
    const char* name;
    DrawingType type;
  };
  const Kind kinds[] = {
      {"lines", kLineDrawing}, {"rays", kRayDrawing}, {"rectangles", kRectangleDrawing}};
  std::vector<ScenarioDrawing> drawings;
  for (const auto& [key, chartDrawings] : value.items()) {
    const std::string chartField = "drawings" + quoted(key);
    const std::int32_t chart = readChartNumberKey(key, chartField);
    requireObject(chartDrawings, chartField);
    rejectUnknownFields(chartDrawings, chartField, {"lines", "rays", "rectangles"});
    // Within a chart the drawings come out as lines, rays, then rectangles, whatever order the
    // file has them in; only the charts and the entries of one list follow the file.
    for (const Kind& kind : kinds) {
      const Json* list = member(chartDrawings, kind.name);
      if (list == nullptr) continue;
      const std::string listField = chartField + "." + kind.name;
      requireList(*list, listField);
      for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = listField + "[" + std::to_string(i) + "]";
        drawings.push_back(
            ScenarioDrawing{chart, kind.type, readDrawing((*list)[i], field, kind.type)});
      }
    }
  }
  return drawings;
}

// The parser keeps the last of two equal keys, and has no bounds of its own:
// a scenario sets each value once, and stays small beside the memory of a
// 32-bit process (the parser's own clean-up allocates as much again).
class ShapeCheck {
 public:
  // Called by the parser for each event in text order. Returning true keeps the value; a refusal
  // is thrown and so ends the parse at once. The object carries state from one event to the next
  // and serves a single parse.
  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        countValue();
        // Runs while the enclosing container is still the last level, from which the new level
        // takes its path.
        enterLevel(event == Json::parse_event_t::array_start);
        break;
      case Json::parse_event_t::key:
        enterKey(parsed.get<std::string>());
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // The closed level goes first, so that nextEntry moves the index of the list around it. In
        // [[1],2] the outer index becomes 1 when the inner list ends, and 2 is then known as [1].
        levels_.pop_back();
        nextEntry();
        break;
      case Json::parse_event_t::value:
        countValue();
        nextEntry();
        break;
    }
    return true;
  }

 private:
  struct Level {
    bool isList;
    // The path of this object or list itself, fixed when it opens.
    std::string field;
    // Lives as long as its object is open, so the same key may appear in different objects.
    std::set<std::string> keys;
    std::string key;  // of the member being read
    std::size_t index;  // of the list entry being read
  };

  // Path of the value now being read, built from the innermost open level; empty for the outermost
  // value, which has no name.
  std::string childField() const {
    if (levels_.empty()) return {};
    const Level& level = levels_.back();
    if (level.isList) return level.field + "[" + std::to_string(level.index) + "]";
    return memberField(level.field, level.key);
  }

  void enterKey(const std::string& key) {
    Level& level = levels_.back();
    // Set before the check, because childField builds the message from it.
    level.key = key;
    if (!level.keys.insert(key).second) fail(childField(), "given twice (each key is given once)");
  }

  void enterLevel(bool isList) {
    // Checked before the push: with the limit at 64, the 65th open level is refused.
    if (levels_.size() == kScenarioDepthLimit) {
      fail(childField(), "nested more than " + std::to_string(kScenarioDepthLimit) + " deep");
    }
    levels_.push_back(Level{isList, childField(), {}, {}, 0});
  }

  void countValue() {
    // Objects and lists count as well as what they hold, keys do not: {"a":[1,2]} counts 4.
    // Exactly the limit is still accepted.
    if (++values_ > kScenarioValueLimit) {
      throw ScenarioError("holds more than " + std::to_string(kScenarioValueLimit) + " values");
    }
  }

  void nextEntry() {
    // Only lists need this; in an object the next key event sets the place. No level is open after
    // the outermost value.
    if (!levels_.empty() && levels_.back().isList) ++levels_.back().index;
  }

  std::vector<Level> levels_;
  std::size_t values_ = 0;
};

Json parseJson(const std::string& text) {
  try {
    // ScenarioError is not a Json::exception, so what ShapeCheck throws passes the catch below
    // with its message unchanged.
    return Json::parse(text, ShapeCheck());
  } catch (const Json::exception& e) {  // a syntax error, or a number past a double
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string reason = e.what();
    const std::size_t end = reason.find("] ");
    if (end != std::string::npos) reason = reason.substr(end + 2);
    // The reason quotes the bytes last read, which may be anything.
    throw ScenarioError("not valid JSON: " + consoleText(reason));
  }
}

}  // namespace

// Booleans, floats, references and NoText have no colour.
std::optional<std::int32_t> colorOf(const InputValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    // A number is taken as already in the host's order and not rearranged: 255 is red, while
    // "#0000ff" is blue and gives 16711680.
    if (*number < 0 || *number > 0xFFFFFF) return std::nullopt;
    return static_cast<std::int32_t>(*number);
  }
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr || text->size() != 7 || (*text)[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = (*text)[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits, so six digits fill the low 24 bits.
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  // "#rrggbb" reads red first; the host keeps red in the low byte.
  const std::uint32_t red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  // Swaps red and blue: "#ff8000" has red FF, green 80 and blue 00 and gives 0x0080FF, or 33023.
  return static_cast<std::int32_t>(red | green << 8 | blue << 16);
}

// The sections are read in the order below, not the file's, so a fault in chart is reported before
// one in inputs. A section left out stays empty or at its defaults; one given as null is refused.
Scenario parseScenario(const std::string& text) {
  const Json root = parseJson(text);
  requireObject(root, "the scenario");
  rejectUnknownFields(root, "", {"description", "chart", "inputs", "subgraphs", "drawings"});
  Scenario scenario;
  // Only its type is checked; the text is not kept in the Scenario.
  if (const Json* v = member(root, "description")) {
    if (!v->is_string()) failExpected("description", "expected a text", *v);
  }
  if (const Json* v = member(root, "chart")) scenario.chart = readChart(*v);
  if (const Json* v = member(root, "inputs")) scenario.inputs = readInputs(*v);
  if (const Json* v = member(root, "subgraphs")) scenario.subgraphs = readSubgraphs(*v);
  if (const Json* v = member(root, "drawings")) scenario.drawings = readDrawings(*v);
  return scenario;
}

namespace {

[[noreturn]] void failReading(std::errc reason) {
  throw ScenarioError("cannot be read: " + std::make_error_code(reason).message());
}

// `size` says how large it is, when that is known.
[[noreturn]] void failSize(const std::string& size) {
  // With size "70000000 bytes, " this reads "is 70000000 bytes, more than the 64 MB a scenario may
  // hold"; with "" the count is simply left out.
  throw ScenarioError("is " + size + "more than the " +
                      std::to_string(kScenarioByteLimit / (1024 * 1024)) +
                      " MB a scenario may hold");
}

// One bounded loop for every source, so that a pipe or a device without an
// end is refused as soon as it passes the limit.
std::string readScenarioStream(std::istream& in) {
  std::string text;
  char chunk[65536];
  // The last, short read fails but still delivers bytes, which gcount() reveals. 100000 bytes
  // arrive as 65536, then 34464, and a third read with none ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so the text never grows past the limit by more than one chunk.
    if (text.size() > kScenarioByteLimit) failSize("");
  }
  // Reaching the end sets only eof and fail; bad() means a real read error, after which the text
  // may be cut short.
  if (in.bad()) failReading(std::errc::io_error);
  return text;
}

std::string readScenarioFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) throw ScenarioError("cannot be read: " + error.message());
  // Refused here because some systems let a directory be opened as a stream and fail only on
  // reading.
  if (std::filesystem::is_directory(status)) failReading(std::errc::is_a_directory);
  // A regular file too large is refused before a byte of it is read.
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  // An error is ignored on purpose: a pipe or device has no file size, and the loop in
  // readScenarioStream bounds it instead.
  if (!error && bytes > kScenarioByteLimit) failSize(std::to_string(bytes) + " bytes, ");
  // The stream gives no reason when opening fails, so errno is used. Clearing it first keeps an
  // older error out of the message; if it stays 0, a general I/O error is reported.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) failReading(errno != 0 ? std::errc(errno) : std::errc::io_error);
  return readScenarioStream(in);
}

}  // namespace

// Both reading and parsing run inside the try, so either kind of refusal gets the source in front,
// as in "standard input: chart.tickSize: expected a tick size above 0, got 0".
Scenario readScenario(const std::string& source, std::istream& in) {
  try {
    return parseScenario(source == "-" ? readScenarioStream(in)
                                       : readScenarioFile(std::filesystem::u8path(source)));
  } catch (const ScenarioError& e) {
    throw ScenarioError((source == "-" ? "standard input" : source) + ": " + e.what());
  }
}

}  // namespace hostsim
