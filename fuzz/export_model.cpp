/*
 * Works out what an export should write from the study's inputs and the host's answers. While a
 * HostWatch is alive and not paused, its forwarders record each answer as an event. ExportModel
 * then replays the events in the order the export must ask, turns them into updates, merges these
 * into rows by level text, and renders the file and the log lines. A question that is missing or
 * out of order goes to broken. Two separate checks sort file names.
 */
#include "export_model.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "text/line_format.h"

namespace {

// The forwarders are plain functions without a context argument, so they find the watch here.
// There is room for one: a second takes the first's place, and the destructor of either clears it.
HostWatch* activeWatch = nullptr;
int pauses = 0;

constexpr std::int32_t kLineType = 3;
constexpr std::int32_t kRayType = 40;
constexpr std::int32_t kRectangleType = 26;
constexpr std::int32_t kSlots = 29;

// Written out here rather than taken from the module, so that a changed header fails.
const char kHeader[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

std::string textOf(const char* text) { return text != nullptr ? text : ""; }

// Bits, not ==, so that a NaN matches itself while 0.0 and -0.0 differ.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string quoted(const std::string& text) {
  std::string field = "\"";
  for (char c : text) {
    field += c;
    if (c == '"') field += '"';
  }
  return field + "\"";
}

// The lowest byte comes first and the top byte is dropped: 0x00FF8040 gives "#4080ff".
std::string hexColor(std::int32_t color) {
  static const char kDigits[] = "0123456789abcdef";
  const auto bits = static_cast<std::uint32_t>(color);
  std::string field = "\"#";
  for (int shift = 0; shift < 24; shift += 8) {
    field += kDigits[(bits >> (shift + 4)) & 0xF];
    field += kDigits[(bits >> shift) & 0xF];
  }
  return field + "\"";
}

std::string cut(std::string line) {
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  return line;
}

std::string lineOf(const char* head, const std::string& level, std::int32_t color,
                   const std::string& note) {
  return cut(head + std::string(" level[") + level + "] color[" + std::to_string(color) +
             "] text[" + note + "]");
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The part up to its first dot, blanks at its end dropped, in capitals.
std::string stemOf(const std::string& part) {
  std::string stem = part.substr(0, part.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = upper(c);
  return stem;
}

// The ports take a digit, or in code page 1252 a superscript one, two or three.
bool isDevice(const std::string& stem, bool withZero) {
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  const bool port = stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0);
  if (!port) return false;
  // Unsigned, because 0xB9 in a signed char would be negative and match none of the constants.
  const unsigned char digit = static_cast<unsigned char>(stem[3]);
  return (digit >= (withZero ? '0' : '1') && digit <= '9') || digit == 0xB9 || digit == 0xB2 ||
         digit == 0xB3;
}

// A leading separator yields an empty first part ("/a" gives "" and "a"), which
// isForbiddenFileName looks for. There is at least one part, even for an empty name.
std::vector<std::string> partsOf(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '\\' || c == '/') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

// The forwarders in front of the host's operations: each asks the host, then
// notes its answer. In the fuzz target they sit behind the uncounted ones.
struct WatchForwarders {
  static inline FetchStudySubgraphFn fetchHost = nullptr;
  static inline FindChartDrawingFn findHost = nullptr;
  static inline FormatPriceFn formatHost = nullptr;

  static bool watching() { return activeWatch != nullptr && pauses == 0; }

  static void HOST_CALL fetch(const SubgraphReference* reference, StudyValueArray* values) {
    fetchHost(reference, values);
    if (!watching()) return;
    HostWatch::Event event;
    event.kind = HostWatch::Event::Kind::kFetch;
    event.size = values->size;
    activeWatch->events_.push_back(event);
  }

  // A lookup that finds nothing is recorded too, since walkChart needs it as the end of a type's
  // drawings.
  static std::int32_t HOST_CALL find(std::int32_t chart, std::int32_t type,
                                     DrawingRequest* request, std::int32_t index) {
    const std::int32_t found = findHost(chart, type, request, index);
    if (!watching()) return found;
    HostWatch::Event event;
    event.kind = HostWatch::Event::Kind::kLookup;
    event.chart = chart;
    event.type = type;
    event.index = index;
    event.found = found != 0;
    event.firstPrice = request->firstPrice;
    event.secondPrice = request->secondPrice;
    event.lineColor = request->lineColor;
    event.rectangleColor = request->rectangleColor;
    event.text = textOf(request->drawingText.text);
    activeWatch->events_.push_back(event);
    return found;
  }

  static void HOST_CALL format(HostString* result, double price, std::int32_t valueFormat) {
    formatHost(result, price, valueFormat);
    if (!watching()) return;
    HostWatch::Event event;
    event.kind = HostWatch::Event::Kind::kPrice;
    event.price = price;
    event.text = textOf(result->text);
    activeWatch->events_.push_back(event);
  }

  template <typename Fn>
  static void put(Fn& slot, Fn& host, Fn forwarder) {
    // Taking its own forwarder for the host's function would make it call itself without end.
    if (slot == nullptr || slot == forwarder) return;
    host = slot;
    slot = forwarder;
  }
};

HostWatch::HostWatch() { activeWatch = this; }
HostWatch::~HostWatch() { activeWatch = nullptr; }
HostWatch::Pause::Pause() { ++pauses; }
HostWatch::Pause::~Pause() { --pauses; }

// Goes before countOnlyTheModule: put knows only its own forwarder, so if this ran again on slots
// that hold the uncounted ones, the two would call each other without end.
void HostWatch::install(StudyInterface& sc) {
  using W = WatchForwarders;
  W::put(sc.fetchStudySubgraph, W::fetchHost, &W::fetch);
  W::put(sc.findChartDrawing, W::findHost, &W::find);
  W::put(sc.formatPrice, W::formatHost, &W::format);
}

ExportModel::ExportModel(hostsim::Host& host, const std::vector<HostWatch::Event>& events)
    : view_(host.study().inputs) {
  // The records pointer can still be null while a callback stands ready to supply it, so it is set
  // to the host's own records; with the callback cleared, no read through view_ can call it.
  if (view_.records == nullptr && view_.requestCallback != nullptr) view_.records = &host.input(0);
  view_.requestCallback = nullptr;
  symbol_ = text(0);
  foreground_ = input(2).colorValue();
  alignment_ = textOf(input(3).selectedItemText);
  fillText_ = text(7);
  separator_ = text(11);
  walk(events);
  merge();
}

InputRecord& ExportModel::input(std::int32_t index) { return view_.inputAt(index); }

// The slots in order, one fetch each, a level for every positive size; then
// the listed charts' drawings.
void ExportModel::walk(const std::vector<HostWatch::Event>& events) {
  // This is the one cursor: each expected question takes one event, and whatever is left at the
  // end was asked beyond the walk.
  std::size_t at = 0;
  for (std::int32_t slot = 1; slot <= kSlots; ++slot) {
    if (at == events.size() || events[at].kind != HostWatch::Event::Kind::kFetch) {
      return broken("slot " + std::to_string(slot) + " was not fetched");
    }
    const bool adds = events[at++].size > 0;
    // Three inputs to a slot from 12 on: slot 1 has its note at 12 and its color at 13, slot 29 at
    // 96 and 97.
    const std::int32_t title = 12 + 3 * (slot - 1);
    if (adds) expectPrice(events, at, std::nullopt, text(title), input(title + 1).colorValue());
  }
  for (std::int32_t chart : modelChartList(text(4))) walkChart(chart, events, at);
  if (at != events.size()) broken("the host was asked more than the export's walk");
}

void ExportModel::walkChart(std::int32_t chart, const std::vector<HostWatch::Event>& events,
                            std::size_t& at) {
  std::vector<std::int32_t> types;
  if (yes(9)) types = {kLineType, kRayType};
  if (yes(8)) types.push_back(kRectangleType);
  for (std::int32_t type : types) {
    for (std::int32_t index = 0;; ++index) {
      if (at == events.size() || events[at].kind != HostWatch::Event::Kind::kLookup ||
          events[at].chart != chart || events[at].type != type || events[at].index != index) {
        return broken("chart " + std::to_string(chart) + ": drawing " + std::to_string(index) +
                      " of type " + std::to_string(type) + " was not looked up");
      }
      const HostWatch::Event drawing = events[at++];
      if (!drawing.found) break;
      if (type != kRectangleType) {
        expectPrice(events, at, drawing.firstPrice, drawing.text, drawing.lineColor);
        continue;
      }
      // Equal prices and a NaN take the second as high. This shows in the bits that expectPrice
      // compares: 0.0 and then -0.0 makes high -0.0.
      const bool firstHigher = drawing.firstPrice > drawing.secondPrice;
      const float high = firstHigher ? drawing.firstPrice : drawing.secondPrice;
      const float low = firstHigher ? drawing.secondPrice : drawing.firstPrice;
      expectPrice(events, at, high, drawing.text + text(5), drawing.rectangleColor);
      expectPrice(events, at, low, drawing.text + text(6), drawing.rectangleColor);
      // The fill's prices are the host's texts: as many as the module asked for.
      while (yes(10) && at < events.size() && events[at].kind == HostWatch::Event::Kind::kPrice) {
        // After a rectangle the next question is a lookup, so the prices up to it belong to the
        // fill; their values are not compared.
        updates_.push_back({events[at++].text, fillText_, drawing.rectangleColor});
      }
    }
  }
}

void ExportModel::expectPrice(const std::vector<HostWatch::Event>& events, std::size_t& at,
                              std::optional<float> price, std::string note, std::int32_t color) {
  // Without its price event the update is dropped and the cursor stays put; a wrong price is
  // reported, but its update is still added.
  if (at == events.size() || events[at].kind != HostWatch::Event::Kind::kPrice) {
    return broken("no price asked for the note \"" + note + "\"");
  }
  if (price && !sameBits(events[at].price, static_cast<double>(*price))) {
    broken("the note \"" + note + "\" came with another price");
  }
  updates_.push_back({events[at++].text, std::move(note), color});
}

void ExportModel::merge() {
  std::unordered_map<std::string, std::size_t> positions;
  for (const ModelUpdate& update : updates_) {
    // The key is the host's text, so prices that print alike share a row. rows_.size() is taken
    // before the push and is thus the new row's index; rows keep the order of first appearance.
    const auto [at, isNew] = positions.emplace(update.level, rows_.size());
    if (isNew) {
      rows_.push_back({update.level, update.note, update.color});
      continue;
    }
    ModelRow& row = rows_[at->second];
    // With fill text F and separator +, the updates F, A, F, B on one level end as A+B in the
    // color of A: a fill changes no row that exists, the first real note replaces a fill along
    // with its color, and later ones only add text.
    if (update.note == fillText_) continue;
    if (row.note == fillText_) {
      row.note = update.note;
      row.color = update.color;
    } else {
      row.note += separator_ + update.note;
    }
  }
}

// Six filled columns and six empty quoted ones match the header's twelve; without rows only the
// header is left.
std::string ExportModel::file() const {
  std::string bytes = kHeader;
  for (const ModelRow& row : rows_) {
    bytes += quoted(symbol_) + "," + quoted(row.level) + "," + quoted(row.note) + "," +
             hexColor(foreground_) + "," + hexColor(row.color) + "," + quoted(alignment_) +
             ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  }
  return bytes;
}

std::vector<std::string> ExportModel::updateLines() const {
  std::vector<std::string> lines;
  for (const ModelUpdate& u : updates_) lines.push_back(lineOf("updateLevels", u.level, u.color, u.note));
  return lines;
}

std::vector<std::string> ExportModel::rowLines() const {
  std::vector<std::string> lines;
  for (const ModelRow& r : rows_) lines.push_back(lineOf("writeLine", r.level, r.color, r.note));
  return lines;
}

// Empty pieces are skipped, repeats are kept, and a piece that does not start with a number counts
// as 0 through atoi: "3,,x,3" gives 3, 0, 3.
std::vector<std::int32_t> modelChartList(const std::string& text) {
  std::vector<std::int32_t> charts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, comma - start);
    if (!piece.empty()) charts.push_back(static_cast<std::int32_t>(std::atoi(piece.c_str())));
    start = comma + 1;
  }
  return charts;
}

bool isPlainFileName(const std::string& name) {
  const std::string extension = ".csv";
  if (name.size() <= extension.size() || name.size() > 100) return false;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  const std::string stem = name.substr(0, name.size() - extension.size());
  for (char c : stem) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  // Zero ports count as devices here but not in isForbiddenFileName, so COM0.csv is neither plain
  // nor forbidden.
  return !isDevice(stemOf(stem), true);
}

// Not the opposite of isPlainFileName: a name such as "my notes.csv" falls in neither.
bool isForbiddenFileName(const std::string& name) {
  if (name.find(':') != std::string::npos) return true;
  const std::vector<std::string> parts = partsOf(name);
  if (parts.size() > 1 && parts.front().empty()) return true;
  for (const std::string& part : parts) {
    if (part == ".." || isDevice(stemOf(part), false)) return true;
  }
  return false;
}
