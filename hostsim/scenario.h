#pragma once
// A scenario: one chart as the host shows it to the study, the inputs the user
// changes, and the subgraph values and drawings the study may ask for. Read
// from JSON; the format is described in docs/scenario-format.md.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "host/drawing_request.h"
#include "hostsim/host.h"

namespace hostsim {

// A scenario that cannot be used; the text names the field and what was expected.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ChartSettings {
  std::int32_t number = 1;
  std::optional<std::string> symbol;  // none: the host gives no symbol text
  float tickSize = 0.25f;
  std::int32_t valueFormat = 2;      // decimals of the prices
  std::int32_t currentBarIndex = 0;  // the bar of the pick
};

struct ReferenceValue {
  std::int32_t chart;
  std::int32_t study;
  std::int32_t subgraph;
};

// An input's value as the file gives it; what it means depends on the type
// the module declared for the input.
struct NoText {};
using InputValue = std::variant<NoText, std::string, std::int64_t, double, bool, ReferenceValue>;

struct InputChange {
  std::string field;                  // where it stands in the file, for messages: inputs["Symbol"]
  std::optional<std::int32_t> index;  // when the key is all digits
  std::string name;                   // the key otherwise: the input's name
  InputValue value;
  std::string shown;  // the value as the file writes it, for messages
};

struct SubgraphValues {
  ReferenceValue key;
  std::vector<float> values;
};

struct ScenarioDrawing {
  std::int32_t chart;
  DrawingType type;
  Drawing drawing;
};

struct Scenario {
  ChartSettings chart;
  std::vector<InputChange> inputs;  // in file order
  std::vector<SubgraphValues> subgraphs;
  std::vector<ScenarioDrawing> drawings;  // per chart and type in file order
};

// Throws ScenarioError for text that is not a valid scenario.
Scenario parseScenario(const std::string& text);
// A scenario is at most this size; a larger one is refused before it is read.
constexpr std::uintmax_t kScenarioByteLimit = 64 * 1024 * 1024;
// Lists and objects in one another, and values of any kind in all.
constexpr std::size_t kScenarioDepthLimit = 64;
constexpr std::size_t kScenarioValueLimit = 4000000;

// From the file `source` (a UTF-8 path), or from `in` for "-". Also throws ScenarioError when
// it cannot be read or is too large; messages start with the path (or
// "standard input").
Scenario readScenario(const std::string& source, std::istream& in);

// A colour 0x00BBGGRR from "#rrggbb" or a number 0 to 0xFFFFFF; none otherwise.
std::optional<std::int32_t> colorOf(const InputValue& value);
extern const char kColorExpected[];

}  // namespace hostsim
