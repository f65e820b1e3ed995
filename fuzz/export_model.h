#pragma once
// The fuzz target's oracle: what an export must write, told apart from the
// module. It watches the host's answers during the call (the price texts that
// formatPrice hands out, the drawings found, the subgraph sizes) and, with the
// inputs, states the rows the file must hold and the lines the log must show.
// It takes every price text from the host, so it has no fill arithmetic, and
// it keeps its own table of levels: the module's table and name rule are never
// asked, or the model would agree with whatever they do.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/host.h"

// One formatPrice answer, with the note and colour the model expects with it.
struct ModelUpdate {
  std::string level;
  std::string note;
  std::int32_t color;
};

struct ModelRow {
  std::string level;
  std::string note;
  std::int32_t color;
};

// What the host answered during one call, in order. Only one watch runs at a
// time; its forwarders sit in front of the host's operations for the life of
// the host and see nothing while no watch runs or while it is paused.
class HostWatch {
 public:
  struct Event {
    enum class Kind { kFetch, kLookup, kPrice } kind = Kind::kPrice;
    std::int32_t size = 0;                        // kFetch: the array's size afterwards
    std::int32_t chart = 0, type = 0, index = 0;  // kLookup
    bool found = false;
    float firstPrice = 0, secondPrice = 0;
    std::int32_t lineColor = 0, rectangleColor = 0;
    std::string text;  // kLookup: the drawing's text; kPrice: the price text
    double price = 0;  // kPrice
  };

  HostWatch();
  ~HostWatch();
  HostWatch(const HostWatch&) = delete;
  HostWatch& operator=(const HostWatch&) = delete;

  // Puts the forwarders in front of the record's operations, once per host.
  static void install(StudyInterface& sc);

  const std::vector<Event>& events() const { return events_; }

  // The host's calls of the study from inside an operation are not the export's.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
  };

 private:
  friend struct WatchForwarders;
  std::vector<Event> events_;
};

// The inputs of the export as the module reads them (withheld records as the
// host hands them on request); read after the call, which may have replaced
// their texts only when the host called the study from inside it.
class ExportModel {
 public:
  ExportModel(hostsim::Host& host, const std::vector<HostWatch::Event>& events);

  // Empty when the host's answers follow the export's walk, else what broke it.
  const std::string& walkProblem() const { return problem_; }
  const std::vector<ModelUpdate>& updates() const { return updates_; }
  const std::vector<ModelRow>& rows() const { return rows_; }
  // The whole file: the header row and one row per level.
  std::string file() const;
  // The "updateLevels ..." and "writeLine ..." lines, cut as every log line is.
  std::vector<std::string> updateLines() const;
  std::vector<std::string> rowLines() const;

 private:
  InputRecord& input(std::int32_t index);
  std::string text(std::int32_t index) { return input(index).stringValue(); }
  bool yes(std::int32_t index) { return input(index).yesNoValue() == 1; }
  void walk(const std::vector<HostWatch::Event>& events);
  // The levels by their price texts, in first-seen order: a fill note never
  // changes a level, a note on a fill level replaces it, else the notes join.
  void merge();
  void walkChart(std::int32_t chart, const std::vector<HostWatch::Event>& events,
                 std::size_t& at);
  void expectPrice(const std::vector<HostWatch::Event>& events, std::size_t& at,
                   std::optional<float> price, std::string note, std::int32_t color);
  void broken(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
  }

  InputArray view_;
  std::string symbol_, alignment_, fillText_, separator_;
  std::int32_t foreground_ = 0;
  std::vector<ModelUpdate> updates_;
  std::vector<ModelRow> rows_;
  std::string problem_;
};

// The chart list as atoi reads each comma-separated piece, empty ones skipped.
std::vector<std::int32_t> modelChartList(const std::string& text);

// Whether a name is one an export must be able to write: letters, digits, '_'
// and '-' before ".csv", and no device's name.
bool isPlainFileName(const std::string& name);
// Whether a name must never be written: a device in some part, a part "..",
// a root, a drive or a stream.
bool isForbiddenFileName(const std::string& name);
